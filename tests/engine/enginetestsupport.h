#pragma once

// Shared helpers of the engine tests: a temporary working directory made
// current, a trace capture, and an element-by-element comparison of XML files.

#include <QDir>
#include <QTemporaryDir>

#include <string>
#include <vector>

// Makes a fresh temporary directory current for the lifetime of the object.
class ScopedWorkingDirectory
{
public:
    ScopedWorkingDirectory();
    ~ScopedWorkingDirectory();
    QString path() const { return dir.path(); }

private:
    QString previous;
    QTemporaryDir dir;
};

// Collects the engine's trace lines while it exists.
class TraceCapture
{
public:
    TraceCapture();
    ~TraceCapture();
    const std::vector<std::string> &lines() const { return captured; }
    bool contains(const std::string &line) const;
    // Index of the first line equal to `line` at or after `from`; -1 when none.
    int indexOf(const std::string &line, int from = 0) const;

private:
    std::vector<std::string> captured;
};

// Compares two XML files element by element (names, texts, child order and the
// root's attributes). Returns an empty text when they agree, otherwise where the
// first difference lies.
std::string firstXmlDifference(const std::string &actualFile, const std::string &expectedFile);

// The bytes of a file; empty when it cannot be read.
std::string fileBytes(const std::string &path);
// Writes the bytes as the whole file.
void writeFileBytes(const std::string &path, const std::string &bytes);

// The directory that holds the test fixtures.
std::string fixturePath(const std::string &relative);
