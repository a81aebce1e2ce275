# The agent rules have one source, sdk/rules.txt: this script writes them
# into the Python SDK module (MODE python: TEMPLATE to OUTPUT) or into the C
# header's rules block (MODE header: HEADER rewritten in place, between its
# "(rules begin" and "(rules end)" lines).
#   cmake -DMODE=python -DRULES=... -DTEMPLATE=... -DOUTPUT=... -P sdk_rules.cmake
#   cmake -DMODE=header -DRULES=... -DHEADER=... -P sdk_rules.cmake
file(READ ${RULES} rules)
if(rules MATCHES "\\\\" OR rules MATCHES "\"\"\"" OR rules MATCHES "\\*/")
  message(FATAL_ERROR "${RULES}: no backslash, \"\"\" or */ in the rules: they go into a Python string and a C comment")
endif()

if(MODE STREQUAL "python")
  set(VFOOT_AGENT_RULES "${rules}")
  configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
elseif(MODE STREQUAL "header")
  file(READ ${HEADER} header)
  string(FIND "${header}" "(rules begin" begin)
  string(FIND "${header}" " *   (rules end)" end)
  if(begin LESS 0 OR end LESS 0)
    message(FATAL_ERROR "${HEADER}: no rules block")
  endif()
  # From the start of the line after the begin marker to the end marker.
  string(SUBSTRING "${header}" ${begin} -1 rest)
  string(FIND "${rest}" "\n" eol)
  math(EXPR from "${begin} + ${eol} + 1")
  string(SUBSTRING "${header}" 0 ${from} head)
  string(SUBSTRING "${header}" ${end} -1 tail)
  string(REGEX REPLACE "\n$" "" body "${rules}")
  string(REPLACE "\n" "\n * " body " * ${body}")
  string(REGEX REPLACE " \\* \n" " *\n" body "${body}\n")
  file(WRITE ${HEADER} "${head}${body}${tail}")
else()
  message(FATAL_ERROR "MODE must be python or header")
endif()
