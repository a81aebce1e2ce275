/*
 * Builds the on-screen text about agents that are absent or have faults, and fits it to a label.
 * TeamNote words one team's report, AgentNotes joins the two, and SetNoticeText displays the
 * result. An empty string means nothing to tell, at both levels, which lets the caller choose its
 * own text for that case.
 */
#include "ui/agent_notes.h"

#include <QFontMetrics>

#include "ui/catalogue.h"

namespace vfoot::ui {

namespace {

QString KindCaption(FaultKind kind) {
  switch (kind) {
    case FaultKind::Exception: return Tr("AgentNotes", "исключение");
    case FaultKind::ProcessorFault: return Tr("AgentNotes", "сбой процессора");
    case FaultKind::NonFinite: return Tr("AgentNotes", "нечисловая команда");
    case FaultKind::TimeLimit: return Tr("AgentNotes", "превышено время");
    case FaultKind::HostDied: return Tr("AgentNotes", "процесс агента завершился");
    case FaultKind::Budget: return Tr("AgentNotes", "исчерпан бюджет");
    case FaultKind::Malformed: return Tr("AgentNotes", "ответ не по протоколу");
    case FaultKind::WrongTick: return Tr("AgentNotes", "ответ не на тот тик");
    case FaultKind::Flood: return Tr("AgentNotes", "слишком длинный ответ");
  }
  // Reached by a kind without a case above, which is then shown by its plain name.
  return QString::fromUtf8(FaultKindName(kind));
}

}  // namespace

QString TeamNote(const sandbox::TeamReport& report) {
  const QString team = Tr("AgentNotes", "Команда %1").arg(report.Team);
  // A team without an agent gets only this note; its fault counts are not looked at.
  if (!report.Problem.empty()) {
    return Tr("AgentNotes", "%1: нет агента (%2)").arg(team, QString::fromStdString(report.Problem));
  }
  if (report.Faults.Total() == 0) return {};
  QString kinds;
  // `k` indexes the counts and is also cast to FaultKind, so the enum's values must run from 0 to
  // FaultKindCount - 1. Three time limits, first at tick 120 by robot 2, read "превышено время 3
  // (первый на тике 120, робот 2)".
  for (int k = 0; k < FaultKindCount; ++k) {
    const int64_t count = report.Faults.Count[k];
    if (count == 0) continue;
    const auto& first = report.Faults.First[k];
    if (!kinds.isEmpty()) kinds += QStringLiteral(", ");
    kinds += Tr("AgentNotes", "%1 %2 (первый на тике %3, робот %4)")
                 .arg(KindCaption(static_cast<FaultKind>(k)))
                 .arg(count)
                 .arg(first.Tick)
                 .arg(first.Robot);
  }
  return (report.Stopped ? Tr("AgentNotes", "%1: агент остановлен — %2") : Tr("AgentNotes", "%1: сбои агента — %2"))
      .arg(team, kinds);
}

QString AgentNotes(const std::array<sandbox::TeamReport, 2>& reports) {
  QString notes;
  for (const sandbox::TeamReport& report : reports) {
    const QString note = TeamNote(report);
    if (note.isEmpty()) continue;
    if (!notes.isEmpty()) notes += QStringLiteral("; ");
    notes += note;
  }
  return notes;
}

void SetNoticeText(QLabel* line, const QString& text) {
  // The tooltip keeps the uncut text, so a caller can compare against it to see whether the note
  // changed.
  line->setToolTip(text);
  // Cut for the label's present width and font, so the label must be placed first.
  line->setText(QFontMetrics(line->font()).elidedText(text, Qt::ElideRight, line->width()));
}

}  // namespace vfoot::ui
