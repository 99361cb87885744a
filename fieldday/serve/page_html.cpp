// SPDX-License-Identifier: GPL-3.0-or-later
// The page at /: its frame; the script fills it.
#include "fieldday/serve/page_parts.h"

namespace qx::fd {

const std::string_view kPageHtml = R"asset(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Field Day scoreboard</title>
<link rel="icon" href="/icon.svg" type="image/svg+xml">
<link rel="stylesheet" href="/scoreboard.css">
<script src="/scoreboard.js" defer></script>
</head>
<body>
<header class="top">
  <div class="who">
    <div class="event" id="event">ARRL Field Day</div>
    <h1 id="call">Scoreboard</h1>
    <div class="club" id="club"></div>
  </div>
  <div class="score">
    <div class="label" id="score-label">Claimed score</div>
    <div class="big" id="score">&ndash;</div>
    <div class="formula" id="formula"></div>
  </div>
  <div class="clock">
    <div class="label" id="left-label">Time left</div>
    <div class="left" id="left">&ndash;</div>
    <div class="status" id="status"><span class="dot"></span><span id="status-text">connecting</span></div>
  </div>
</header>
<div class="problems" id="problems" hidden></div>
<main>
  <section class="panel bands">
    <h2>Contacts by band and mode</h2>
    <table id="bands"><thead><tr><th>Band</th><th>CW</th><th>Digital</th><th>Phone</th><th>Total</th></tr></thead><tbody></tbody><tfoot></tfoot></table>
  </section>
  <section class="panel rate">
    <h2>Contacts per hour <span class="note" id="rate-note"></span></h2>
    <div id="chart" class="chart"></div>
  </section>
  <section class="panel stations">
    <h2>Stations</h2>
    <table id="stations"><thead><tr><th>Station</th><th>Contacts</th><th>Share</th><th>Last contact</th></tr></thead><tbody></tbody></table>
    <p class="aside" id="left-out"></p>
    <div class="operators" id="operators-panel" hidden>
      <h2>Operators</h2>
      <table id="operators"><thead><tr><th>Operator</th><th>Contacts</th><th>Last hour</th></tr></thead><tbody></tbody></table>
      <p class="aside" id="on-now"></p>
      <p class="aside" id="youth-first"></p>
    </div>
  </section>
  <section class="panel last">
    <h2>Last ten contacts</h2>
    <table id="last"><thead><tr><th>UTC</th><th>Call</th><th class="exch">Exchange</th><th>Band</th><th>Mode</th><th class="stn">Station</th></tr></thead><tbody></tbody></table>
  </section>
  <section class="panel sections">
    <h2>Sections <span class="note" id="sections-note"></span></h2>
    <ul id="sections" class="chips"></ul>
  </section>
  <section class="panel bandmap">
    <h2>Band map <span class="note">grey: off the air or not heard from</span></h2>
    <table id="bandmap"><thead><tr><th>Station</th><th>Band/mode</th><th>Operator</th><th>Last contact</th></tr></thead><tbody></tbody></table>
  </section>
</main>
</body>
</html>
)asset";

}  // namespace qx::fd
