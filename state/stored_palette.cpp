#include "state/stored_palette.h"

#include "platform/display.h"
#include "platform/error.h"
#include "state/record_failures.h"
#include "state/state_file.h"

namespace state {

void LoadPalette() {
  OpenStateForReading();
  for (std::size_t i = 0; i < EditableAttributes.size(); ++i) {
    const int colourRecord = record::Colour(static_cast<int>(i));
    const platform::Money colour = ReadMoneyRecord(colourRecord);
    try {
      platform::SetPaletteEntry(EditableAttributes[i], colour.ToLong());
    } catch (const platform::PlatformError& e) {
      // A stored colour the display cannot take fails at every start: only the file can mend it.
      if (!e.FileName().empty()) throw;
      RefuseRecord(colourRecord, e.Number(), e.what());
    }
  }
  CloseState();
}

}  // namespace state
