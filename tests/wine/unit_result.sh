#!/usr/bin/env bash
# One Windows unit test's result, as the one run of the test program under Wine (windows.unit)
# reported it: passed (0), failed with its messages (1), skipped with the reason (77), or
# not in the report (1: the run ended before it).
# Usage: unit_result.sh <report.xml> <SUITE.TEST>
set -uo pipefail
report=$1 name=$2
[ -s "$report" ] || { echo "FAIL: no report of the Windows unit test run at $report"; exit 1; }
exec python3 - "$report" "$name" <<'PYTHON'
import sys
import xml.etree.ElementTree as tree

report, name = sys.argv[1], sys.argv[2]
suite, _, test = name.rpartition('.')
for case in tree.parse(report).getroot().iter('testcase'):
    if case.get('classname') != suite or case.get('name') != test:
        continue
    failures = case.findall('failure')
    for failure in failures:
        print(failure.text or failure.get('message', ''))
    if failures:
        sys.exit(1)
    skipped = case.find('skipped')
    if skipped is not None or case.get('result') == 'skipped':
        print('SKIPPED:', (skipped.get('message') if skipped is not None else '') or 'skipped inside the test')
        sys.exit(77)
    print('ok:', name, case.get('time', ''), 's')
    sys.exit(0)
print('FAIL:', name, 'is not in the report: the run ended before it')
sys.exit(1)
PYTHON
