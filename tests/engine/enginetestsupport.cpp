/*
 * Gives the engine tests a working directory of their own, a record of trace lines, and the
 * reading, writing and comparing of files. The directory and the trace sink belong to the whole
 * process, so each is set in a constructor and put back in the destructor, and two captures should
 * not overlap. XML files are compared by walking both trees side by side, and the answer is a text
 * that is empty when no difference was found.
 */
#include "enginetestsupport.h"

#include <sstream>

#include <fstream>

#include "core/tracesink.h"

#include <tinyxml2.h>

#include <algorithm>

ScopedWorkingDirectory::ScopedWorkingDirectory()
    : previous(QDir::currentPath())
{
    QDir::setCurrent(dir.path());
}

ScopedWorkingDirectory::~ScopedWorkingDirectory()
{
    // Runs before the members are destroyed, so the process has left the directory by the time dir
    // goes.
    QDir::setCurrent(previous);
}

TraceCapture::TraceCapture()
{
    // The sink keeps a pointer to this object, so the object must stay where it is until its
    // destructor clears the sink.
    vivivu::setTraceSink([this](const std::string &line) { captured.push_back(line); });
}

TraceCapture::~TraceCapture()
{
    vivivu::setTraceSink({});
}

bool TraceCapture::contains(const std::string &line) const
{
    return indexOf(line) >= 0;
}

int TraceCapture::indexOf(const std::string &line, int from) const
{
    // The search includes from itself, and a negative from counts as 0.
    for (size_t i = size_t(std::max(from, 0)); i < captured.size(); ++i) {
        if (captured[i] == line)
            return int(i);
    }
    return -1;
}

namespace {

std::string text(const tinyxml2::XMLElement *e)
{
    const char *t = e->GetText();
    return t ? t : "";
}

// Goes depth first and stops at the first difference. Attributes are not compared here.
std::string compareElements(const tinyxml2::XMLElement *a,
                            const tinyxml2::XMLElement *b,
                            const std::string &where)
{
    const std::string here = where + "/" + b->Name();
    if (std::string(a->Name()) != b->Name())
        return here + ": element " + a->Name() + " where " + b->Name() + " was expected";
    if (text(a) != text(b))
        return here + ": text \"" + text(a) + "\" where \"" + text(b) + "\" was expected";
    const tinyxml2::XMLElement *ca = a->FirstChildElement();
    const tinyxml2::XMLElement *cb = b->FirstChildElement();
    for (int index = 1; ca || cb; ++index) {
        // One list ended early; child numbers count from 1.
        if (!ca)
            return here + ": missing child " + std::to_string(index) + " <" + cb->Name() + ">";
        if (!cb)
            return here + ": unexpected child " + std::to_string(index) + " <" + ca->Name() + ">";
        const std::string diff = compareElements(ca, cb, here + "[" + std::to_string(index) + "]");
        if (!diff.empty())
            return diff;
        ca = ca->NextSiblingElement();
        cb = cb->NextSiblingElement();
    }
    return {};
}

} // namespace

std::string firstXmlDifference(const std::string &actualFile, const std::string &expectedFile)
{
    tinyxml2::XMLDocument actual, expected;
    if (actual.LoadFile(actualFile.c_str()) != tinyxml2::XML_SUCCESS)
        return "cannot read " + actualFile;
    if (expected.LoadFile(expectedFile.c_str()) != tinyxml2::XML_SUCCESS)
        return "cannot read " + expectedFile;
    const tinyxml2::XMLElement *a = actual.FirstChildElement();
    const tinyxml2::XMLElement *b = expected.FirstChildElement();
    if (!a || !b)
        return "a document has no root element";
    const char *ns = b->Attribute("xmlns");
    const char *actualNs = a->Attribute("xmlns");
    // Both roots must have the attribute or both lack it before the values are compared.
    if ((ns == nullptr) != (actualNs == nullptr) || (ns && std::string(ns) != actualNs))
        return "the root's xmlns differs";
    return compareElements(a, b, "");
}

std::string fixturePath(const std::string &relative)
{
    return std::string(VIVIVU_FIXTURE_DIR) + "/" + relative;
}

// A file that cannot be read gives an empty string.
std::string fileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFileBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}
