// The tournament report as one self-contained HTML page: tables and a chart
// of the ratings with their intervals as inline SVG, nothing fetched.
#pragma once

#include <string>

#include "tournament/report_model.h"

namespace vfoot::tournament {

std::string ReportHtml(const ReportModel& model);

}  // namespace vfoot::tournament
