// One page per entrant beside the report: its standing, its agent's faults
// and every match it played, each linked to the match's page. Together with
// report.html and the match pages they make a static site that works from
// disk and from any web server (every link relative).
#pragma once

#include <string>

#include "tournament/out_dir.h"
#include "tournament/report_model.h"

namespace vfoot::tournament {

// Relative to OUTDIR (entrant names hold only letters, digits, '.', '_', '-').
inline std::string EntrantPageName(const std::string& name) { return "entrants/" + name + ".html"; }

std::string EntrantPageHtml(const ReportModel& model, std::size_t row);

// Writes every entrant's page. Throws WriteError.
void WriteEntrantPages(const OutDir& out, const ReportModel& model);

}  // namespace vfoot::tournament
