#include "asset_makers/font_library.h"

#include <algorithm>
#include <stdexcept>

namespace asset_makers {

namespace {

constexpr std::size_t kHeaderSize = 118;
constexpr std::size_t kDirectoryEntryHeader = 113;  // a font directory entry's copy of the header
constexpr uint16_t kFontDirectoryType = 0x8007, kFontType = 0x8008;

struct Bytes {
  std::vector<uint8_t> data;

  std::size_t Size() const { return data.size(); }
  void Byte(uint8_t v) { data.push_back(v); }
  void Word(uint16_t v) {
    Byte(static_cast<uint8_t>(v));
    Byte(static_cast<uint8_t>(v >> 8));
  }
  void Long(uint32_t v) {
    Word(static_cast<uint16_t>(v));
    Word(static_cast<uint16_t>(v >> 16));
  }
  void Text(const std::string& s) { data.insert(data.end(), s.begin(), s.end()); }
  void Fill(std::size_t count, uint8_t v = 0) { data.insert(data.end(), count, v); }
  void AlignTo(std::size_t unit) { Fill((unit - data.size() % unit) % unit); }
  void PutWord(std::size_t at, uint16_t v) {
    data[at] = static_cast<uint8_t>(v);
    data[at + 1] = static_cast<uint8_t>(v >> 8);
  }
  void PutLong(std::size_t at, uint32_t v) {
    PutWord(at, static_cast<uint16_t>(v));
    PutWord(at + 2, static_cast<uint16_t>(v >> 16));
  }
  // A length-prefixed name, as the executable's name tables keep them.
  void Name(const std::string& s) {
    if (s.size() > 255) throw std::runtime_error("name too long: " + s);
    Byte(static_cast<uint8_t>(s.size()));
    Text(s);
  }
};

// The glyph's bitmap: 8-column strips one after the other, each a byte per row from the top,
// bit 7 the strip's leftmost column.
void PutBitmap(Bytes& out, const Glyph& glyph, int rows) {
  const int strips = (glyph.width + 7) / 8;
  for (int s = 0; s < strips; ++s) {
    for (int r = 0; r < rows; ++r) {
      uint8_t bits = 0;
      for (int b = 0; b < 8; ++b) {
        const int j = s * 8 + b;
        if (j < glyph.width && glyph.pixels.at(static_cast<std::size_t>(r * glyph.width + j))) {
          bits |= static_cast<uint8_t>(0x80 >> b);
        }
      }
      out.Byte(bits);
    }
  }
}

uint16_t Checked16(std::size_t v, const char* what) {
  if (v > 0xFFFF) throw std::runtime_error(std::string("font too large: ") + what);
  return static_cast<uint16_t>(v);
}

}  // namespace

std::vector<uint8_t> FontResource(const RasterFont& font) {
  const std::size_t count = static_cast<std::size_t>(font.lastChar) - font.firstChar + 1;
  if (font.lastChar < font.firstChar || font.glyphs.size() != count) {
    throw std::runtime_error("font " + font.faceName + ": glyphs do not match its characters");
  }
  int maxWidth = 0, stripBytes = 0;
  for (const Glyph& g : font.glyphs) {
    maxWidth = std::max(maxWidth, g.width);
    stripBytes += (g.width + 7) / 8;
  }
  const Glyph& space = font.glyphs[font.breakChar < count ? font.breakChar : 0];
  const int averageWidth = font.firstChar <= 'x' && 'x' <= font.lastChar
                               ? font.glyphs['x' - font.firstChar].width
                               : maxWidth;

  const bool version3 = font.version == 0x0300;
  const std::size_t entrySize = version3 ? 6 : 4;
  Bytes out;
  out.Word(font.version);
  out.Long(0);  // size, below
  std::string copyright = font.copyright.substr(0, 60);
  out.Text(copyright);
  out.Fill(60 - copyright.size());
  out.Word(font.type);
  out.Word(font.points);
  out.Word(font.verticalResolution);
  out.Word(font.horizontalResolution);
  out.Word(font.ascent);
  out.Word(font.internalLeading);
  out.Word(font.externalLeading);
  out.Byte(font.italic ? 1 : 0);
  out.Byte(0);  // underline
  out.Byte(0);  // strike-out
  out.Word(font.weight);
  out.Byte(font.charSet);
  out.Word(font.pixelWidth);
  out.Word(font.pixelHeight);
  out.Byte(font.pitchAndFamily);
  out.Word(static_cast<uint16_t>(averageWidth));
  out.Word(static_cast<uint16_t>(maxWidth));
  out.Byte(font.firstChar);
  out.Byte(font.lastChar);
  out.Byte(font.defaultChar);
  out.Byte(font.breakChar);
  out.Word(static_cast<uint16_t>((stripBytes + 1) / 2 * 2));
  out.Long(0);  // device name: none
  out.Long(0);  // face name offset, below
  out.Long(0);  // bits pointer, filled in by whoever loads it
  out.Long(0);  // bitmaps offset, below
  out.Byte(0);
  if (version3) {
    out.Long(0x10 | (font.pixelWidth != 0 ? 0x1 : 0x2));  // one colour; fixed or proportional
    out.Word(0);                                          // A, B and C spaces: none
    out.Word(0);
    out.Word(0);
    out.Long(0);  // colour table: none
    out.Fill(16);
  }

  // Character table, then the bitmaps in the same order.
  const std::size_t table = out.Size();
  out.Fill((count + 1) * entrySize);
  const std::size_t bitmaps = out.Size();
  std::vector<std::size_t> offsets;
  for (const Glyph& g : font.glyphs) {
    offsets.push_back(out.Size());
    PutBitmap(out, g, font.pixelHeight);
  }
  for (std::size_t k = 0; k <= count; ++k) {
    const std::size_t glyph = k < count ? k : static_cast<std::size_t>(&space - font.glyphs.data());
    const std::size_t at = table + entrySize * k;
    out.PutWord(at, static_cast<uint16_t>(font.glyphs[glyph].width));
    if (version3) {
      out.PutLong(at + 2, static_cast<uint32_t>(offsets[glyph]));
    } else {
      out.PutWord(at + 2, Checked16(offsets[glyph], "bitmap offset"));
    }
  }
  const std::size_t face = out.Size();
  out.Text(font.faceName);
  out.Byte(0);

  out.PutLong(2, static_cast<uint32_t>(out.Size()));
  out.PutLong(105, static_cast<uint32_t>(face));
  out.PutLong(113, static_cast<uint32_t>(bitmaps));
  return std::move(out.data);
}

std::vector<uint8_t> FontLibrary(const std::vector<std::vector<uint8_t>>& resources,
                                 const std::string& moduleName, const std::string& description) {
  using namespace library_layout;
  const std::size_t unit = std::size_t{1} << kAlignmentShift;
  Bytes out;

  // The old-style header and a stub that tells DOS this is no program.
  out.Text("MZ");
  out.Word(kNewHeader % 512);  // bytes in the last page
  out.Word(1);                 // pages
  out.Word(0);                 // relocations
  out.Word(4);                 // header paragraphs
  out.Word(0);                 // minimum extra paragraphs
  out.Word(0xFFFF);            // maximum extra paragraphs
  out.Word(0);                 // SS
  out.Word(0xB8);              // SP
  out.Word(0);                 // checksum
  out.Word(0);                 // IP
  out.Word(0);                 // CS
  out.Word(0x40);              // relocation table offset: a new-style executable
  out.Word(0);                 // overlay
  out.Fill(60 - out.Size());
  out.Long(kNewHeader);
  const uint8_t stub[] = {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09,
                          0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
  out.data.insert(out.data.end(), std::begin(stub), std::end(stub));
  out.Text("This is a font library, not a program.\r\n$");
  if (out.Size() > kNewHeader) throw std::runtime_error("stub too long");
  out.Fill(kNewHeader - out.Size());

  // The New Executable header; its table offsets are filled in as the tables are laid out.
  out.Text("NE");
  out.Byte(5);  // linker version
  out.Byte(10);
  out.Fill(0x40 - 4);
  const std::size_t ne = kNewHeader;
  out.PutWord(ne + 0x0C, 0x8000);  // a library module
  out.PutWord(ne + 0x22, 0x40);    // segment table: there are no segments, so it is empty
  out.PutWord(ne + 0x24, 0x40);    // resource table
  out.PutWord(ne + 0x32, kAlignmentShift);
  out.data[ne + 0x36] = 2;         // for Windows
  out.PutWord(ne + 0x3E, 0x0300);  // Windows 3.0

  // Resource table: the font directory, then the fonts.
  out.Word(kAlignmentShift);
  out.Word(kFontDirectoryType);
  out.Word(1);
  out.Long(0);
  const std::size_t directoryEntry = out.Size();
  out.Fill(12);
  out.Word(kFontType);
  out.Word(Checked16(resources.size(), "font count"));
  out.Long(0);
  const std::size_t fontEntries = out.Size();
  out.Fill(12 * resources.size());
  out.Word(0);
  const std::size_t directoryName = out.Size() - kResourceTable;
  out.Name("FONTDIR");
  out.Byte(0);

  // Resident names: the module; module references and imported names: none; entry table: empty.
  out.PutWord(ne + 0x26, static_cast<uint16_t>(out.Size() - ne));
  out.Name(moduleName);
  out.Word(0);
  out.Byte(0);
  out.PutWord(ne + 0x28, static_cast<uint16_t>(out.Size() - ne));
  out.PutWord(ne + 0x2A, static_cast<uint16_t>(out.Size() - ne));
  out.Byte(0);
  out.PutWord(ne + 0x04, static_cast<uint16_t>(out.Size() - ne));
  out.PutWord(ne + 0x06, 2);
  out.Word(0);
  // Non-resident names: the description comes first.
  const std::size_t nonResident = out.Size();
  out.PutLong(ne + 0x2C, static_cast<uint32_t>(nonResident));
  out.Name(description);
  out.Word(0);
  out.Byte(0);
  out.PutWord(ne + 0x20, static_cast<uint16_t>(out.Size() - nonResident));

  auto place = [&](std::size_t entry, const std::vector<uint8_t>& data, uint16_t id,
                   uint16_t flags) {
    out.AlignTo(unit);
    out.PutWord(entry, Checked16(out.Size() >> kAlignmentShift, "resource offset"));
    out.PutWord(entry + 2,
                Checked16((data.size() + unit - 1) >> kAlignmentShift, "resource length"));
    out.PutWord(entry + 4, flags);
    out.PutWord(entry + 6, id);
    out.data.insert(out.data.end(), data.begin(), data.end());
  };

  // The font directory: each font's number, the first 113 bytes of its header, an empty device
  // name and its face name.
  Bytes directory;
  directory.Word(static_cast<uint16_t>(resources.size()));
  for (std::size_t k = 0; k < resources.size(); ++k) {
    const auto& r = resources[k];
    if (r.size() < kHeaderSize) throw std::runtime_error("font resource too short");
    directory.Word(static_cast<uint16_t>(k + 1));
    directory.data.insert(directory.data.end(), r.begin(), r.begin() + kDirectoryEntryHeader);
    directory.Byte(0);
    const uint32_t face = static_cast<uint32_t>(r[105] | r[106] << 8 | r[107] << 16 | r[108] << 24);
    for (std::size_t i = face; i < r.size() && r[i] != 0; ++i) directory.Byte(r[i]);
    directory.Byte(0);
  }
  place(directoryEntry, directory.data, static_cast<uint16_t>(directoryName), 0x0C50);
  for (std::size_t k = 0; k < resources.size(); ++k) {
    place(fontEntries + 12 * k, resources[k], static_cast<uint16_t>(0x8001 + k), 0x1C30);
  }
  out.AlignTo(unit);
  return std::move(out.data);
}

}  // namespace asset_makers
