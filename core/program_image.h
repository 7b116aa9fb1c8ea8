// Pre-translated program images: the translate-and-save mode ("-t") writes a
// snapshot of the translated program (CodeStream, user actions, Variables,
// StringPool, ParameterList) next to the program file, and the loader plays
// such an image instead of translating text.
//
// Layout (every integer 32-bit little-endian; L CodeCells, S the index of the
// last user action, V Variables, P bytes of StringPool data, E StringPool
// entries, A ParameterList entries, T bytes of the line table):
//   0    19            "!TIVAR5binaryfile48" (images before the line table: "…47")
//   19   1             LanguageMode (0 Russian, 1 English)
//   20   4 x 6         L, S, V, P, E, A
//   44   4             T (0 in images without a line table)
//   48   80            zero
//   128  4 (L + 1)     CodeCell values 0..L
//        L + 1         CodeCell flags 0..L
//        284 (S - 199) SymbolEntries 200..S
//        64 (V + 1)    Variables 1..V + 1
//        P             StringPool data
//        12 (E + 1)    StringPool entries 0..E (offset 4, length 2, dead 1, zero 1, owner 4)
//        4 (A + 1)     ParameterList 0..A
//        T             the line table: F, then F files (length 2, the path);
//                      N, then N places (first cell 4, line 4, file 2,
//                      action 4, flags 1, length 1, the first words)
// Every byte from offset 20 on is negated ((256 - b) mod 256).
//
// An image is outside input: the loader checks every count against the
// file's size and the tables' limits, and every index stored in it (every
// operand, operation, jump label, code position and table entry) against
// the tables it points into, before it changes any table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tivar {

// Installs the translate-and-save mode and the image branch of the loader
// (the hooks translateAndSave and runPretranslatedImage).
void installProgramImages();

constexpr std::string_view kImageMagic = "!TIVAR5binaryfile48";
constexpr std::size_t kImageHeaderSize = 128;
constexpr std::size_t kImageSymbolRecord = 284;
constexpr std::size_t kImageVariableRecord = 64;
constexpr std::size_t kImagePoolRecord = 12;
// The longest StringPool text the 16-bit length of an image entry holds.
constexpr std::uint32_t kImagePoolTextLimit = 0xFFFF;

// The largest image the loader takes: a program file is read into the
// ProgramText region, which must hold twice its size. The writer refuses
// larger images, so it never writes one that cannot be loaded.
std::size_t imageSizeLimit();

// The counts of an image's header.
struct ImageCounts {
    std::uint8_t language = 0;
    std::uint32_t cells = 0;        // L
    std::uint32_t lastAction = 0;   // S
    std::uint32_t variables = 0;    // V
    std::uint32_t poolData = 0;     // P
    std::uint32_t poolEntries = 0;  // E
    std::uint32_t parameters = 0;   // A
    std::uint32_t lineTable = 0;    // T
};

// The size an image with these counts has.
std::uint64_t imageSize(const ImageCounts& c);

// What is wrong with an image (None: it can be loaded).
enum class ImageFault {
    None,
    TooShort,    // shorter than its header
    Magic,       // not an image
    Language,    // a LanguageMode other than 0 and 1
    Size,        // the counts do not give the file's size, or S < 199
    TableLimit,  // a count beyond what the tables can hold
    Cell,        // a CodeCell naming no Variable, operation or action
    Symbol,      // a user action with a position or index out of range
    Variable,    // a Variable without its name's end or of no known kind
    Label,       // a jump label holding no cell of the code
    PoolEntry,   // a StringPool entry outside the data, or a bad flag
    Parameter,   // a ParameterList entry naming no Variable
    LineTable,   // a line table that does not fill its bytes, or names no file, action or cell
};

// Negates bytes [from, end) of an image in place (the scrambling of images).
void negateImageBytes(std::string& bytes, std::size_t from);

// Checks an image whose bytes from 20 on are already restored; fills
// `counts` from its header when its size is right.
ImageFault checkImage(std::string_view image, ImageCounts& counts);

// Walks the CodeStream executing only the ends of Sentences and the module
// declarations, so that every module file the program declares is read and
// translated into it (the translate-and-save mode and the checker).
void declareModules();

// The image of the tables as they are (bytes 20 on negated); empty after a
// report when the tables do not fit the format (image path for the report).
std::string buildImage(const std::string& imagePath);

// The image file of a program: its path with the last character replaced by
// "+" («D:\p\a.v» gives «D:\p\a.+»); empty for an empty path.
std::string imagePathOf(const std::string& programPath);

// The translate-and-save mode: translates the program file, declares its
// modules (so that module files become part of the code) and writes the
// image. 1 when written, 0 when there is no code, -1 after a report.
int translateAndSaveImage(const std::string& path);

// The image branch of runProgram: reads the image file (programPath) again
// as raw bytes, restores the tables and runs the start action. 0 when there
// is no code, 1 otherwise, -1 after a report.
int runImageFile(const std::string& loadedText);

// Restores the tables from a checked image (bytes 20 on restored) and runs
// it; `path` names the file in reports.
int runImage(std::string_view image, const std::string& path);

}  // namespace tivar
