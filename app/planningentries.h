#pragma once

// The two ways the main window starts a planning run: from the network drawn
// in the editor, or from an input file the user chooses. Each prepares the
// working input file, runs the planning driver and, on success, hands the new
// plan to the views. Nothing starts while a run is in progress. Without a
// working directory (deleted while the program ran in it) they prepare nothing
// and start the run, which refuses and says why.

#include <QString>

#include <functional>

class QWidget;

// What a run plans: the network drawn in the editor, whose failures can be
// shown on the drawing, or an input file prepared elsewhere.
enum class PlanningSource { Editor, InputFile };

class PlanningEntries
{
public:
    // What an entry returns when it ran nothing (cancelled, refused, or the
    // input could not be prepared); no engine result uses it.
    static constexpr int NotRun = 2;

    struct Hooks
    {
        // Writes the working input file from the editor; false, after telling
        // the user, when it could not.
        std::function<bool()> generateInput;
        // Runs the planning driver on the working input file; its result code.
        std::function<int(PlanningSource)> callAlgorithm;
        // Reads the new plan and refreshes the views that exist; `inputFile`
        // is the file the user chose, empty for a run of the drawing.
        std::function<void(const QString &inputFile)> showPlan;
        std::function<bool()> isRunning;
    };

    explicit PlanningEntries(Hooks hooks);

    int ViVivu();
    // `dialogParent` parents the file dialog.
    int dadaByUserInput(QWidget *dialogParent);

private:
    int planWorkingInput(PlanningSource source, const QString &inputFile = QString());

    Hooks hooks;
};
