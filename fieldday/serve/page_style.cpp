// SPDX-License-Identifier: GPL-3.0-or-later
// The page's style: a dark board for a tent screen at 1920x1080, one column on a phone.
#include "fieldday/serve/page_parts.h"

namespace qx::fd {

const std::string_view kPageStyle = R"asset(:root {
  --bg: #0b1320; --panel: #15202f; --line: #27354a; --text: #e8eef7; --dim: #8a9bb3;
  --accent: #ffcc33; --worked: #2fbf71; --bad: #e5484d;
  color-scheme: dark;
}
* { box-sizing: border-box; }
html, body { margin: 0; background: var(--bg); color: var(--text); }
body {
  font: 16px/1.3 system-ui, "DejaVu Sans", "Liberation Sans", Arial, sans-serif;
  padding: 12px; overflow-x: hidden; font-variant-numeric: tabular-nums;
}
h1, h2 { margin: 0; font-weight: 700; }
h2 { font-size: 15px; text-transform: uppercase; letter-spacing: .08em; color: var(--dim); margin-bottom: 8px; }
.note { text-transform: none; letter-spacing: 0; color: var(--text); font-weight: 400; }
.label { color: var(--dim); text-transform: uppercase; letter-spacing: .08em; font-size: 14px; }
.top { display: grid; grid-template-columns: 1fr auto 1fr; align-items: center; gap: 16px; margin-bottom: 12px; }
.who h1 { font-size: 44px; letter-spacing: .02em; }
.event, .club { color: var(--dim); font-size: 18px; }
.score { text-align: center; }
.big { font-size: 132px; font-weight: 800; line-height: 1; color: var(--accent); }
.formula { color: var(--dim); font-size: 18px; }
.clock { text-align: right; }
.left { font-size: 56px; font-weight: 700; }
.status { color: var(--dim); font-size: 15px; }
.dot { display: inline-block; width: 10px; height: 10px; border-radius: 50%; background: var(--bad); margin-right: 6px; }
.status.live .dot { background: var(--worked); }
.operators[hidden], .aside[hidden] { display: none; }
.operators h2 { margin-top: 14px; }
.problems { background: #3b1216; border: 1px solid var(--bad); border-radius: 8px; padding: 8px 12px; margin-bottom: 12px; }
main {
  display: grid; gap: 12px;
  grid-template-columns: minmax(0, 1.05fr) minmax(0, 2.1fr) minmax(0, 1.25fr);
  grid-template-areas: "bands rate sections" "stations last sections" "bandmap last sections";
}
.panel { background: var(--panel); border: 1px solid var(--line); border-radius: 10px; padding: 12px 14px; min-width: 0; }
.bands { grid-area: bands; } .rate { grid-area: rate; } .sections { grid-area: sections; }
.stations { grid-area: stations; } .last { grid-area: last; }
table { width: 100%; border-collapse: collapse; font-size: 20px; }
th { color: var(--dim); font-weight: 600; font-size: 14px; text-align: right; padding: 2px 6px; }
td { text-align: right; padding: 3px 6px; border-top: 1px solid var(--line); white-space: nowrap; }
th:first-child, td:first-child { text-align: left; }
td.zero { color: #4b5a70; }
tfoot td { font-weight: 800; border-top: 2px solid var(--dim); }
#last td, #last th { text-align: left; }
#last td { font-size: 18px; }
#last tr.dupe td { color: var(--dim); text-decoration: line-through; }
.bandmap { grid-area: bandmap; }
#bandmap td { font-size: 17px; }
#bandmap tr.old td { color: var(--dim); }
#last td.call { font-weight: 700; }
.aside { color: var(--dim); margin: 10px 0 0; font-size: 16px; }
.swatch { display: inline-block; width: 14px; height: 14px; border-radius: 3px; margin-right: 8px; vertical-align: -1px; }
.chart svg { display: block; width: 100%; height: auto; }
.chart text { fill: var(--dim); font-size: 13px; }
.chart .grid { stroke: var(--line); stroke-width: 1; }
.chart .now { stroke: var(--accent); stroke-width: 2; stroke-dasharray: 4 4; }
.sections { display: flex; flex-direction: column; }
.sections .chips { flex: 1; grid-auto-rows: minmax(28px, 1fr); }
.chips li { display: flex; align-items: center; justify-content: center; }
.chips { list-style: none; margin: 0; padding: 0; display: grid; grid-template-columns: repeat(auto-fill, minmax(58px, 1fr)); gap: 5px; }
.chips li { text-align: center; padding: 4px 0; border-radius: 5px; background: #1d2a3c; color: #5f708a; font-size: 17px; font-weight: 600; }
.chips li.worked { background: var(--worked); color: #04140b; }
@media (max-width: 1200px) {
  main { grid-template-columns: minmax(0, 1fr) minmax(0, 1fr); grid-template-areas: "rate rate" "bands stations" "last bandmap" "sections sections"; }
}
@media (max-width: 720px) {
  body { padding: 8px; }
  .top { grid-template-columns: 1fr; text-align: center; gap: 6px; }
  .clock { text-align: center; }
  .who h1 { font-size: 30px; }
  .big { font-size: 72px; }
  .left { font-size: 34px; }
  main { grid-template-columns: minmax(0, 1fr); grid-template-areas: "bands" "rate" "stations" "bandmap" "last" "sections"; }
  table { font-size: 16px; }
  #last td { font-size: 14px; }
  td, th { padding: 2px 3px; }
  .chips { grid-template-columns: repeat(auto-fill, minmax(46px, 1fr)); }
  .chips li { font-size: 13px; }
}
@media (max-width: 480px) { #last .stn, #last .exch { display: none; } }
)asset";

}  // namespace qx::fd
