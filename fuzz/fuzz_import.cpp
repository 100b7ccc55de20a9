// Fuzz target: the importers. The first byte picks the format (from the
// content, or one of the three); the rest is the first file and, after a NUL
// byte, a second one (tsnkit's other file). An import either refuses with a
// reason or gives an input file that reads back as it was written.

#include "fuzzsupport.h"
#include "import/importer.h"
#include "io/inputxml.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace {
void writeFile(const char *path, const uint8_t *data, size_t size)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(data), std::streamsize(size));
}

std::string bytesOf(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::enterWorkingDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const vivivu::ImportFormat formats[] = {vivivu::ImportFormat::FromContent,
                                                   vivivu::ImportFormat::Tas,
                                                   vivivu::ImportFormat::Tsnkit,
                                                   vivivu::ImportFormat::Tsnsched};
    vivivu::ImportRequest request;
    request.format = formats[data[0] % 4];
    const uint8_t *first = data + 1;
    const uint8_t *end = data + size;
    const uint8_t *nul = std::find(first, end, uint8_t(0));
    writeFile("first", first, size_t(nul - first));
    request.files.push_back("first");
    if (nul != end) {
        writeFile("second", nul + 1, size_t(end - nul - 1));
        request.files.push_back("second");
    }

    const vivivu::ImportOutcome outcome = vivivu::importNetwork(request);
    fuzz::require(outcome.result == 0 || outcome.result == -1,
                  "the import returned an undocumented result");
    if (outcome.result != 0) {
        fuzz::require(!outcome.reason.empty(), "the import refused without a reason");
        return 0;
    }
    std::string reason;
    fuzz::require(vivivu::writeInputFile("once.xml", outcome.input, reason) == 0,
                  "the imported input could not be written");
    vivivu::InputFileTexts read;
    fuzz::require(vivivu::readInputFile("once.xml", read, reason) == 0,
                  "the imported input does not read back");
    fuzz::require(vivivu::writeInputFile("twice.xml", read, reason) == 0,
                  "the imported input read back could not be written");
    fuzz::require(bytesOf("once.xml") == bytesOf("twice.xml"),
                  "the imported input reads back as another");
    return 0;
}
