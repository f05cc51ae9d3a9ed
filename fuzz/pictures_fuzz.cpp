// Any bytes as a picture file: loaded into each of the helpers' buffers and put on the screen,
// and drawn by WP. A malformed or misplaced picture must end with the platform's error, never
// read or write outside the buffer or the screen.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "graphics/pictures.h"
#include "platform/display.h"
#include "platform/error.h"
#include "platform/files.h"

namespace {

const std::string& Folder() {
  return fuzzing::ScratchFolder("pictures");
}

template <typename Call>
void Expecting(Call call) {
  try {
    call();
  } catch (const platform::PlatformError&) {
    // the run would end here with the error's message
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(Folder() + "/fuzz.but", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  platform::SetGameFolder(Folder());
  platform::SetGraphicsMode();
  // The reader ignores the load segment; here it gives the place to put the picture.
  const int x = size > 2 ? (data[1] | (data[2] << 8)) % 330 : 0;
  const int y = size > 4 ? (data[3] | (data[4] << 8)) % 210 : 0;
  for (std::size_t capacity : {std::size_t{2700}, std::size_t{52000}, std::size_t{4900}}) {
    std::vector<uint8_t> buffer(capacity, 0);
    Expecting([&] {
      graphics::LoadPictureFile("fuzz.but", buffer);
      graphics::PutPicture(x, y, buffer);
    });
  }
  Expecting([&] { graphics::WP(x, y, "fuzz.but"); });
  return 0;
}
