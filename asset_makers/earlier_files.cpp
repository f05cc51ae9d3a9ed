// The files that the game's earlier versions copied into the player's folder on its first start,
// which RemoveEarlierCopies recognises.
//
// 1.0.0 (commit b19bef3): its first start wrote what its korvell-assets writes into an empty
// folder. The rows were made from that output with the commit's own tool:
//
//   mkdir /tmp/old && git archive b19bef3 | tar -x -C /tmp/old &&
//   cmake -S /tmp/old -B /tmp/old/b -G Ninja -DBUILD_TESTING=OFF &&
//   cmake --build /tmp/old/b --target korvell-assets &&
//   /tmp/old/b/programs/korvell-assets /tmp/old/out && cd /tmp/old/out &&
//   for f in *; do echo "{\"$f\", $(stat -c %s $f), \"$(sha256sum <$f | cut -c1-64)\"},"; done
//
// leaving out jackpot.odf, which is the player's. A later version that changes what a player's
// folder gets adds its rows; a name may have a row for each version.
#include "asset_makers/game_folder.h"

namespace asset_makers {

namespace {

constexpr EarlierFile kEarlierFiles[] = {
    {"ball0.but", 368, "d2b96852c6b1362d48c9a9feb7405f8f4e81fcef06db7c273ef6623128219e46"},
    {"ball1.but", 368, "5ab36ec65faca9ef88b223801055ebfa696380d204c370346ac1da5aeef492df"},
    {"ball2.but", 368, "d42422327736a787a53821ec87afadd85f5f7b9136ec9c87939a3147c25d9ca2"},
    {"ball3.but", 368, "b8c1da175124972e6c9408f83197e90c86c0f1e8d137259a3018ffdb892769c6"},
    {"ball4.but", 368, "6fa791f42fe764f02eda636c4d75df38171dd2d412e58740fc25903cfe4a0326"},
    {"ball5.but", 368, "462653f0e51132a6e038ab25c7f15a4f204a1cb5c292250b5280b809fbb7f870"},
    {"ball6.but", 368, "f8dd1368a1972c2f4d47f301ab8feda6f9ae94b3cdeb9c0b83418eac4f2d80aa"},
    {"ball7.but", 368, "016aa43fe94291768d432c9cf247230f15a3a43ad16b130f513672381408bc74"},
    {"ball8.but", 368, "392f271ee6d95bbd77af02b8290c3c0765eb49403b0749f3e4a7ac3e3ae0022e"},
    {"ball9.but", 368, "66ecce44ec432b846951512df4b9eb9d0467dc42c769fb7694230d1ab457dbad"},
    {"cardoff.but", 368, "75701f39dc79ad66e71c6875026f27db57294d97f8af0fcb82f26a333bd0dad2"},
    {"cardon.but", 368, "f8bc87f9bbd69c35a3faf7eadac2d54c4870658976d06899b9b8810106c5b922"},
    {"downdown.but", 368, "b7a7b06e27e52682beb379e2fb24bb7913bf1297179ebb5264dd2000c6990b34"},
    {"downup.but", 368, "1f74b5245705f776e9785f62191d87b2d1f3f66bc64dff84aa77ab55921934ae"},
    {"korvell-fon-licence.txt", 1560,
     "cd815ea4769dc34a524cc0354308c7100c44435b405b74c5d86f732a9569dc47"},
    {"korvell.fon", 58176, "380f8b4ec82ea6f9bfb9c694ccfc41bb0a9a70958707e2bc2ccc5ba8ece7959b"},
    {"numb0.but", 368, "885de646df7cf9f3cf6a9f22852f6e5257a55eba5bbad33e6f508080e037ed6d"},
    {"numb0r.but", 368, "af85a2ff58c9060ff92efed37d4c1d4c3cf32d188ba0de87ae8c5e1a1def2259"},
    {"numb1.but", 368, "df7267dccdec31869853fb75667972468b42be2cf3a34c7aa46bf11af371182b"},
    {"numb1r.but", 368, "bc6914b224b1d5d65f4c0bd856b3d42bab9279ad951dd25f6abfe994bfd0b126"},
    {"numb2.but", 368, "3402d90cc255e90e5765840c6c2f26f18b7e83545a7225cba3bdb971fd792dd4"},
    {"numb2r.but", 368, "f1efbdd304b860d7fb11cb17465613fd1df9cc942ba5e1a85b2f31b9cff98cef"},
    {"numb3.but", 368, "e178d5c356096e23ffc6e0e0b7d6d6f0cc037399ab7963d0fa793c2de5882f59"},
    {"numb3r.but", 368, "96f29ae80d5ffd0637947e8970405fea11308a31080549a35d4c0b081e32ed97"},
    {"numb4.but", 368, "944487f97cec342890b07ba212b8c7ca7e77f2c30c9f945e691cdcc17e33864d"},
    {"numb4r.but", 368, "2e8786051eafcef643d5709bb16ff05ec86320c718439035ed15f76820b377d7"},
    {"numb5.but", 368, "ddc13e371ed454594b3930b88b1a55faadf5a5adb6f201c6a198ab9af0b87ab9"},
    {"numb5r.but", 368, "a490e4c61cef9ffb139cf664969333adb8444ad2323c33566430381119575bc6"},
    {"numb6.but", 368, "a92da678a862f839b9c5c96da7e659a7a40b3ba741646febf4b3f95225d63022"},
    {"numb6r.but", 368, "c2295d51b3f84e6b73248e3ff46527c9a92e4fa86aa247a8003c2b47e5ee0271"},
    {"numb7.but", 368, "c96b538d908dd87e91283883514d6cad5e009317ab952a822fbb02b5721ff82a"},
    {"numb7r.but", 368, "173377585bb0fe296dac3adc64327476af340ac58a55cb4e1c2573042bcb09b1"},
    {"numb8.but", 368, "c5b61d70dfc4f516cfc1b8536746e13a58556d2ff0e3fcc5b63b72c548babed3"},
    {"numb8r.but", 368, "5bfbd73285326210ce3e5325d6737d210ce0fb5451194f3e0e7d78326436c16c"},
    {"numb9.but", 368, "d6cda6723719eaddf99c8b287e8b691d4cac6df5114bc269333ac7a2ea3f87f2"},
    {"numb9r.but", 368, "26617aa3b70a8747585712e2b784130ab623d7584b218640650a0facc1843781"},
    {"plcard1.scr", 49359, "efdc2a133c9b8d00b5765225c54ff8d98d2d4f58325b0ec258f2d8c9ef63334d"},
    {"qpoff.but", 368, "bd77cf9364afdebc1a708905525a6553cf352f1f6552b5b4233889511dfdc8df"},
    {"qpon.but", 368, "176537fa900656ea7d2a3bc8bb260f7511f87191e130af3d0fa9bb9dc319a37f"},
    {"stoplite.scr", 1056, "ed7306f272de629f777700d5002dca227972faafb4eea3d5bd095302b8999a3f"},
    {"updown.but", 368, "65b2eeafefe4cc2c27ff7a8e02873c1d400ec6efe1b8d5b0b2f43483794075e3"},
    {"upup.but", 368, "a9a381a4290214d9d6bb29bdd67282bc1fcae470c207bb990afd15c0790f27bc"},
};

}  // namespace

std::span<const EarlierFile> EarlierFiles() {
  return kEarlierFiles;
}

}  // namespace asset_makers
