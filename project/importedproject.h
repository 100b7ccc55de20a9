#pragma once

// The project of an imported network: the input file's texts as the editor
// holds them (nodes, links, virtual links by node names, flows, the slot
// length as the planning setting), the nodes where the automatic layout puts
// them. Written by the project file's own
// writer and loaded like an opened project, so an import and a project saved
// from the editor are one format.

#include "projectstream.h"

#include "io/inputxml.h"

ProjectData importedProject(const vivivu::InputFileTexts &input);
