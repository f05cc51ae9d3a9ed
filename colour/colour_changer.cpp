// Until the colour changer lands, entering it starts the game afresh.
#include "colour/hvnclr13.h"
#include "platform/program.h"

namespace hvnclr13 {
void ColourChanger() {
  platform::RunProgram("korvell.exe");
}
void ResetColourChangerState() {}
}  // namespace hvnclr13
