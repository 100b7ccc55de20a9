#pragma once

// Saving and opening project files from the main window's menu. A save
// gathers the drawing (topmost item first), the virtual links with the live
// names of their nodes, the flows and the planning settings, streams them into memory and writes
// them through a temporary file that replaces the target only when complete (a chosen link leads to
// the file replaced); an open rebuilds the drawing and then hands the virtual links and flows to
// the main window, which opens their docks. Opening leaves the plan, its views and the working
// files alone.

#include "projectstream.h"

#include <QString>

#include <functional>

class NetworkDocument;
class QWidget;
class VLinkFlowEditor;

class ProjectWorkflow
{
public:
    struct Hooks
    {
        // False while a planning run is in progress.
        std::function<bool()> mayChangeEditor;
        // The main window's loading slots: replace the lists and open the docks.
        std::function<void(const QList<FileVLineInfo> &)> addVLineItemByProjectFile;
        std::function<void(const QList<FlowInfo> &)> addFlowItemByProjectFile;
    };

    ProjectWorkflow(NetworkDocument &document, VLinkFlowEditor &editor, Hooks hooks);

    // `dialogParent` parents the dialogs and boxes.
    // True when the project has been written (the document is then clean).
    bool handleActionSaveProject(QWidget *dialogParent);
    // True when a project was loaded (a damaged one too, as far as it could
    // be read).
    bool handleActionOpenProject(QWidget *dialogParent);
    // Empties the drawing, the virtual links and the flows; the document is
    // then no project file's.
    void newProject();
    // Loads a project that comes from no file (an imported network): the
    // document is then no project file's, with unsaved changes.
    void loadUnsaved(const ProjectData &project);

    // The editor's state as a project.
    ProjectData projectData() const;
    // The project file the drawing was last opened from or saved to; empty
    // before either.
    const QString &projectFilePath() const { return currentPath; }
    // Writes the project through a temporary file; false, with the system's
    // reason, when it cannot be completed (the earlier file is then unchanged).
    static bool writeProject(const QString &path, const ProjectData &project, QString *error);
    // The node names that links or paths refer to and that more than one node
    // carries (a null and an empty name count as the same), in first-use order.
    static QStringList ambiguousNames(const ProjectData &project);

private:
    void load(const ProjectData &project);
    // Asks whether to save a project whose links or paths name nodes it cannot
    // tell apart on reopening; true when there are none or the user says Yes.
    static bool mayLoseLinks(QWidget *dialogParent, const ProjectData &project);

    NetworkDocument &document;
    VLinkFlowEditor &editor;
    Hooks hooks;
    QString currentPath;
};
