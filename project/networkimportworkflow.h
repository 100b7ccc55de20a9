#pragma once

// 文件 → 导入网络…: a network of another tool's files (TAS_Benchmark JSON,
// tsnkit's two CSV files, a TSNsched input; the format found from the content)
// becomes the editor's drawing, virtual links and flows as a new, unsaved
// document, its nodes laid out automatically. The import report (slot length,
// renames, what was dropped) is shown behind the box's details; a refused file
// leaves the editor as it was. The main window asks about unsaved changes
// before it calls this.

class ProjectWorkflow;
class QWidget;

class NetworkImportWorkflow
{
public:
    explicit NetworkImportWorkflow(ProjectWorkflow &project);

    // `dialogParent` parents the dialogs and boxes. True when a network was loaded.
    bool handleActionImportNetwork(QWidget *dialogParent);

private:
    ProjectWorkflow &project;
};
