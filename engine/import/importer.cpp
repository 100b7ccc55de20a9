/*
 * Takes a request from file paths to a finished ImportOutcome. It loads the files into memory,
 * settles the format from the request or from the first file's content, and lets the matching
 * reader fill a network and the report. A network within the flow limit is then handed to
 * importedInput, which builds the texts. A failing step leaves its reason in the outcome and sets
 * the result to -1, and the later steps do not run.
 */
#include "import/importer.h"

#include "core/workingfiles.h"
#include "import/tasjsonreader.h"
#include "import/tsnkitcsvreader.h"
#include "import/tsnschedreader.h"

#include <cstdint>
#include <fstream>
#include <sstream>

namespace vivivu {

namespace {

// Every flow is at least one instance, and preprocessing plans at most a
// million; beyond that an import would only build texts to be refused.
constexpr uint64_t MaxImportedFlows = 1000000;

// Counts the frames of all streams, including those that importedInput will later leave out as not
// expressible. It runs before the texts are built because each frame turns into a flow record
// there. Exactly 1000000 still passes.
bool tooManyFlows(const ImportedNetwork &network, const std::string &file, std::string &reason)
{
    uint64_t flows = 0;
    for (const ImportedStream &stream : network.streams)
        flows += uint64_t(stream.framesPerPeriod);
    if (flows <= MaxImportedFlows)
        return false;
    reason = file + ": the streams have " + std::to_string(flows)
             + " frames per period, more than the " + std::to_string(MaxImportedFlows)
             + " flows a network can plan";
    return true;
}

// Tells a folder, an absent file and an unreadable one apart so that each gets its own reason. An
// empty file is no failure: it yields an empty text, which is left to the format check or the
// reader. Binary mode keeps the bytes as they are on platforms that would translate line ends.
bool readWholeFile(const std::string &path, std::string &text, std::string &reason)
{
    if (isDirectory(path)) {
        reason = path + ": a folder, not a file";
        return false;
    }
    if (!isRegularFile(path)) {
        reason = absenceReason(path, "file");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = path + ": cannot be read";
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        reason = path + ": cannot be read";
        return false;
    }
    text = content.str();
    // A byte order mark, as some editors save UTF-8, is no part of the content.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    return true;
}

// Looks for tell-tale keys as plain text and does not parse, so broken JSON can still be assigned
// a format and get its precise error from the reader. When both keys occur, "links/ports" decides.
// Returning FromContent means that nothing matched.
ImportFormat formatOfContent(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] == '{') {
        if (text.find("\"links/ports\"") != std::string::npos)
            return ImportFormat::Tas;
        if (text.find("\"devices\"") != std::string::npos)
            return ImportFormat::Tsnsched;
    }
    if (isTsnkitTopology(text) || isTsnkitStreams(text))
        return ImportFormat::Tsnkit;
    return ImportFormat::FromContent;
}

int importTsnkit(const std::vector<TextFile> &files,
                 ImportOutcome &outcome,
                 ImportedNetwork &network)
{
    if (files.size() != 2) {
        outcome.reason
            = files[0].name + ": a tsnkit network is two files, its topology and its streams";
        return -1;
    }
    // The files may come in either order, so only the first is tested to assign the roles. If it
    // is not the topology, the second is taken for it and has to pass the test below.
    const bool firstIsTopology = isTsnkitTopology(files[0].text);
    const TextFile &topology = firstIsTopology ? files[0] : files[1];
    const TextFile &streams = firstIsTopology ? files[1] : files[0];
    if (!isTsnkitTopology(topology.text)) {
        outcome.reason = files[0].name + ", " + files[1].name
                         + ": neither starts with the header link,q_num,rate,t_proc,t_prop";
        return -1;
    }
    return readTsnkitCsv(topology, streams, network, outcome.report, outcome.reason);
}

} // namespace

// Leaves format untouched when the text is unknown. FromContent has no name here, so it cannot be
// asked for by text.
bool parseImportFormat(const std::string &text, ImportFormat &format)
{
    if (text == "tas")
        format = ImportFormat::Tas;
    else if (text == "tsnkit")
        format = ImportFormat::Tsnkit;
    else if (text == "tsnsched")
        format = ImportFormat::Tsnsched;
    else
        return false;
    return true;
}

// Expects at least one path in the request, since the first file decides the format and is named
// in most reasons.
ImportOutcome importNetwork(const ImportRequest &request)
{
    ImportOutcome outcome;
    std::vector<TextFile> files;
    for (const std::string &path : request.files) {
        files.push_back({path, {}});
        if (!readWholeFile(path, files.back().text, outcome.reason)) {
            outcome.result = -1;
            return outcome;
        }
    }
    ImportFormat format = request.format;
    if (format == ImportFormat::FromContent)
        format = formatOfContent(files[0].text);
    // This also catches two files whose first one was not recognised, so the FromContent case
    // below deals with a single file.
    if (format != ImportFormat::Tsnkit && files.size() != 1) {
        outcome.result = -1;
        outcome.reason = files[1].name + ": only a tsnkit network comes in two files";
        return outcome;
    }
    ImportedNetwork network;
    switch (format) {
    case ImportFormat::FromContent:
        outcome.result = -1;
        outcome.reason = files[0].name
                         + ": not a TAS_Benchmark instance, a tsnkit CSV file or a TSNsched input "
                           "(give the format with --format)";
        return outcome;
    case ImportFormat::Tas:
        outcome.result
            = readTasJson(files[0].name, files[0].text, network, outcome.report, outcome.reason);
        break;
    case ImportFormat::Tsnkit:
        outcome.result = importTsnkit(files, outcome, network);
        break;
    case ImportFormat::Tsnsched:
        outcome.result = readTsnschedJson(
            files[0].name, files[0].text, network, outcome.report, outcome.reason);
        break;
    }
    // The reader's result is tested first, so a reason it has set is not overwritten and a partly
    // filled network is not counted.
    if (outcome.result == 0 && tooManyFlows(network, files[0].name, outcome.reason))
        outcome.result = -1;
    if (outcome.result == 0)
        outcome.input = importedInput(network, request.settings, outcome.report);
    return outcome;
}

} // namespace vivivu
