// What the window says on screen about the teams' agents: a team without
// one and the faults so far, so that someone watching learns why a team
// stands still without reading standard error.
#pragma once

#include <QLabel>
#include <QString>
#include <array>

#include "sandbox/seat_teams.h"

namespace vfoot::ui {

// "" for a team whose agent plays without faults; otherwise the team, what
// went wrong and, for faults, each kind's count with its first tick and robot.
QString TeamNote(const sandbox::TeamReport& report);

// Both teams' notes joined, "" when neither has one.
QString AgentNotes(const std::array<sandbox::TeamReport, 2>& reports);

// Shows `text` in `line`, cut to the line's width with an ellipsis; the
// whole text is the line's tooltip.
void SetNoticeText(QLabel* line, const QString& text);

}  // namespace vfoot::ui
