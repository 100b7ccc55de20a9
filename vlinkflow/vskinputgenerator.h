#pragma once

// Turns the editor's state into the engine's input file
// ResourceXML/vsk_input.xml: the nodes and links of the scene, the virtual
// links and the flows, each text copied as the editor holds it. The texts are
// gathered here into the engine's input record; the engine's input writer owns
// the file's layout (quoting, indentation, the temporary file).
//
// The build…Element steps each append the texts of one kind to their section
// of the record.

#include "inputitems.h"
#include "io/inputxml.h"

#include <QList>
#include <QString>

#include <vector>

class Arrow;
class DiagramItem;
class DiagramScene;
class VLinkFlowLists;
struct FlowInfo;
struct VLineInfo;

void buildHostElement(std::vector<vivivu::HostTexts> &hosts, const DiagramItem &node);
void buildSwitchElement(std::vector<vivivu::SwitchTexts> &switches, const DiagramItem &node);
void buildLinkElement(std::vector<vivivu::LinkTexts> &links, const Arrow &link);
// Data paths by the nodes' current names.
void buildVirtualLinkElements(std::vector<vivivu::VirtualLinkTexts> &virtuallinks,
                              const QList<VLineInfo> &vLineInfoList);
// Flows of every type.
void buildFlowElements(std::vector<vivivu::FlowTexts> &flows, const QList<FlowInfo> &flowInfoList);

// The whole record: the slot length when it is not the default, nodes and
// links from the bottom of the stacking order up
// (nodes of kinds other than host and switch left out), then the virtual links
// and the flows in list order. `written`, when given, receives the items
// behind the record's hosts, switches and links, entry for entry.
vivivu::InputFileTexts vskInputTexts(const DiagramScene &scene,
                                     const VLinkFlowLists &lists,
                                     InputItems *written = nullptr);

// Writes the input file under the current directory, creating its folder when
// needed; an earlier file is replaced only by a complete one. False, with
// `reason` set, when it could not be written. `written`, when given, receives
// the items written, as vskInputTexts gives them; it is left empty when
// nothing was written.
bool generate_vsk_input(const DiagramScene &scene,
                        const VLinkFlowLists &lists,
                        QString *reason = nullptr,
                        InputItems *written = nullptr);

// What the planning entry does before the engine runs: refuses node names the
// input cannot carry and links whose ports it would misread (planningchecks.h),
// then writes the input; either failure is told in a
// warning box. True when the engine may run; `written` then holds the items
// written, for mapping the engine's failure back to the drawing.
bool prepareVskInputForPlanning(const DiagramScene &scene,
                                const VLinkFlowLists &lists,
                                InputItems *written = nullptr);
