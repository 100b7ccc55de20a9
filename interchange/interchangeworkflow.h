#pragma once

// Import and export of the interchange files, as the main window offers them
// from its menu and its result dock. It opens the two dialogs, copies the files
// and warns when a file cannot be read or written, or the working directory
// cannot be determined; after an import it hands over to the plan's views. The
// main window holds one and is asked, before anything touches the working
// files, whether that may happen now (not during a planning run).

#include <QObject>

#include <functional>

class InterchangeWorkflow : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        // False while the working files must not change.
        std::function<bool()> mayTouchWorkingFiles;
        // Reads the imported plan and shows it; `inputFile` is the input file
        // it was imported with.
        std::function<void(const QString &inputFile)> showImportedPlan;
    };

    explicit InterchangeWorkflow(Hooks hooks, QObject *parent = nullptr);

    void showImportForm();
    void showOutportForm();
    void importVskFile(const QString &vskInputFilePath, const QString &vskOutputFilePath);
    void outportVskFile(const QString &dirPath);

private:
    bool mayTouchWorkingFiles() const;

    Hooks hooks;
};
