// The tournament report as one self-contained HTML page: tables and a chart
// of the ratings with their intervals as inline SVG, nothing fetched.
#pragma once

#include <string>

#include "lang/texts.h"
#include "tournament/report_model.h"

namespace vfoot::tournament {

std::string ReportHtml(const ReportModel& model);

// What a result's "watch" cell holds on a page `up` ("" or "../") below
// OUTDIR, in `texts`' language: the link to its match page, "page missing"
// when the recording has no page, nothing when there is no recording.
std::string MatchPageLink(const ReportModel& model, const MatchResult& result, const std::string& up,
                          const lang::Texts& texts);

}  // namespace vfoot::tournament
