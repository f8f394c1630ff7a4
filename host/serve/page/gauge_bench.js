"use strict";
// The gauge bench: one gauge of the panel alone and large, chosen from the Gauges menu or by
// Alt- or Shift-clicking it in any window. Beside it: a control for each host variable its code
// was seen to read (the inspector's controls, with a reset to the default), the named variables and
// GPS fields it uses, the failure keys it carries, its mouse areas and its element tree as the last
// cycle left it. A click on the large view is a click on the gauge, by the same path as a window's.
// Uses bench.js: $, post, shown, page, descriptions, variableRow.

let benchGauge = null;   // the alias of the gauge on the bench
let benchDetail = null;  // what the bench last said of it
let benchPicture = null; // the change count its picture was drawn at
let benchHeld = false, benchPresses = 0;  // the button held on the large view; presses made there
let benchMouse = Promise.resolve();

// ---- Choosing a gauge: the menu of every gauge of the panel, window by window. ----

function layoutChanged(windows) {
  const list = $("gauge-list");
  list.textContent = "";
  for (const w of windows) {
    if (!w.gauges.length) continue;
    const heading = document.createElement("div");
    heading.className = "heading";
    heading.textContent = (w.title || w.section) + " — " + w.ident;
    list.append(heading);
    for (const g of w.gauges) {
      const [module, name] = g.name.split("!");
      const item = document.createElement("button");
      item.type = "button";
      item.dataset.alias = g.alias;
      item.dataset.search = [g.name, w.title, w.ident, w.section].join(" ").toLowerCase();
      const label = document.createElement("span");
      label.textContent = name;
      const from = document.createElement("span");
      from.className = "module";
      from.textContent = module;
      item.append(label, from);
      item.addEventListener("click", () => openGauge(g.alias));
      list.append(item);
    }
  }
  searchGauges();
  if (benchGauge !== null && !windows.some((w) => w.gauges.some((g) => g.alias === benchGauge))) closeGauge();
}

function searchGauges() {
  const words = $("gauge-search").value.trim().toLowerCase().split(/\s+/).filter(Boolean);
  let heading = null, any = false;
  const close = () => { if (heading) heading.style.display = any ? "" : "none"; };
  for (const item of $("gauge-list").children) {
    if (item.className === "heading") { close(); heading = item; any = false; continue; }
    item.style.display = words.every((word) => item.dataset.search.includes(word)) ? "" : "none";
    any = any || item.style.display === "";
  }
  close();
}

// The gauge drawn topmost under a window point, areas or not.
function openGaugeAt(section, point) {
  const entry = shown.get(section);
  if (!entry) return;
  const gauges = entry.window.gauges;
  for (let i = gauges.length - 1; i >= 0; --i) {
    const g = gauges[i];
    if (point.x >= g.x && point.y >= g.y && point.x < g.x + g.width && point.y < g.y + g.height) { openGauge(g.alias); return; }
  }
}

async function openGauge(alias) {
  for (const menu of document.querySelectorAll("details.menu")) menu.open = false;
  benchGauge = alias;
  benchDetail = null;
  benchPicture = null;
  $("gauge-variables").textContent = "";
  $("gauge-failures").textContent = "";
  $("gauge-bench").hidden = false;
  document.body.classList.add("gauge-benched");
  await refreshGauge(true);
}

function closeGauge() {
  benchGauge = null;
  benchDetail = null;
  $("gauge-bench").hidden = true;
  document.body.classList.remove("gauge-benched");
  fitMain();
}

// ---- The gauge and what it reads, refreshed while it is on the bench. ----

async function refreshGauge(first = false) {
  const alias = benchGauge;
  if (alias === null) return;
  const [detailResponse, valuesResponse] = await Promise.all([fetch("/api/gauge?" + new URLSearchParams({ alias })), fetch("/api/variables")]);
  if (alias !== benchGauge) return;
  if (!detailResponse.ok) { showError(await detailResponse.text()); closeGauge(); return; }
  if (!valuesResponse.ok || descriptions === null) return;
  const detail = await detailResponse.json();
  const values = await valuesResponse.json();
  if (first) {
    $("gauge-title").textContent = detail.name;
    $("gauge-where").textContent = detail.alias + " · " + detail.width + "×" + detail.height;
    $("gauge-zoom").value = String(fittingZoom(detail));
  }
  benchDetail = detail;
  showReads(detail, values);
  showGaugeFailures(detail);
  showAreas(detail);
  showElements(detail);
  zoomGauge();
}

// The largest whole zoom at which the gauge fits the view, at least 1.
function fittingZoom(detail) {
  const view = $("gauge-view");
  const fits = Math.floor(Math.min((view.clientWidth - 8) / detail.width, (view.clientHeight - 8) / detail.height));
  return Math.max(1, Math.min(8, fits || 1));
}

// A control for each variable the gauge's code read (the inspector's controls), and a reset.
function showReads(detail, values) {
  const table = $("gauge-variables");
  const keep = new Set();
  const hostValues = new Map(values.host.map((v) => [v.name, v]));
  const row = (key, cells, current, control, commit, described, reset) => {
    keep.add(key);
    const made = variableRow(table, key, cells, current, control, commit, described);
    if (!made.querySelector("button.reset") && reset !== null) {
      const button = document.createElement("button");
      button.className = "reset";
      button.type = "button";
      button.textContent = "Reset";
      button.title = "back to " + reset;
      button.addEventListener("click", () => post("/api/set", commit(reset)));
      made.querySelector("td.value").append(button);
    }
    return made;
  };
  for (const v of detail.variables) {
    const d = (descriptions && descriptions.get(v.name)) || {};
    const control = d.form === "flag" ? "flag" : d.form === "BCD" ? "BCD" : "number";
    const made = row(v.name, [v.name, v.token, d.form, d.unit, v.source ? "its element's source" : "looked up by its code"],
                     hostValues.get(v.name) || { value: "" }, control, (value) => ({ kind: "host", name: v.name, value }), d, v.default ?? null);
    made.classList.toggle("looked-up", !v.source);
  }
  for (const name of detail.named) {
    const current = values.named.find((v) => v.name === name) || { value: "0" };
    row("named:" + name, [name, "named variable"], current, "number", (value) => ({ kind: "named", name, value }), {}, "0");
  }
  if (detail.gpsRecord) {
    for (const f of values.gps) {
      row("gps:" + f.offset, ["GPS " + f.name, "+" + f.offset, f.type, "", "GPS data record"], f, "number",
          (value) => ({ kind: "gps", type: f.type, offset: f.offset, value }), {}, f.offset === 0 ? null : "0");
    }
  }
  for (const made of [...table.rows]) if (!keep.has(made.dataset.key)) made.remove();
  $("gauge-reads-none").textContent = keep.size ? "" : "Its code has read no host variable, named variable or GPS field so far.";
}

function showGaugeFailures(detail) {
  const list = $("gauge-failures");
  if (!detail.failures.length) { list.textContent = "none"; return; }
  if (list.textContent === "none") list.textContent = "";
  for (const f of detail.failures) failureToggle(list, f, "elements " + f.elements.join(", "));
}

const areaText = (area) =>
  area.flags + " → " + area.sends + (area.tooltip ? " · tooltip " + (area.tooltip.name || "“" + area.tooltip.text + "”") : "") +
  " · " + area.cursorName;

function showAreas(detail) {
  const boxes = $("gauge-area-boxes"), list = $("gauge-area-list");
  const signature = JSON.stringify(detail.areas);
  if (boxes.dataset.signature === signature) return;
  boxes.dataset.signature = signature;
  boxes.textContent = "";
  list.textContent = "";
  detail.areas.forEach((area, i) => {
    const box = document.createElement("div");
    box.dataset.area = i;
    box.title = areaText(area);
    boxes.append(box);
    const item = document.createElement("li");
    item.dataset.area = i;
    item.textContent = "(" + area.x + ", " + area.y + ") " + area.width + "×" + area.height + " " + areaText(area);
    list.append(item);
  });
  if (!detail.areas.length) list.textContent = "none: clicks pass through it";
}

function lookText(element) {
  const look = element.look, parts = [];
  const number = (value) => Number.isInteger(value) ? String(value) : value.toFixed(2);
  if ("angle" in look) parts.push("angle " + number(look.angle) + "°", "value " + number(look.value));
  if ("text" in look) parts.push("text “" + look.text + "”");
  if ("picture" in look) parts.push(look.picture === null ? "no picture" : "picture " + look.picture);
  if ("stripY" in look) parts.push("strip " + number(look.stripX) + ", " + number(look.stripY));
  if ("rotation" in look) parts.push("rotation " + number(look.rotation) + "°");
  if (element.kind === "slider") parts.push("moved " + number(look.x) + ", " + number(look.y));
  if ("returned" in look && !("angle" in look) && !("picture" in look)) parts.push("returned " + number(look.returned));
  return parts.join(", ");
}

function showElements(detail) {
  const list = $("gauge-elements");
  while (list.children.length > detail.elements.length) list.lastElementChild.remove();
  detail.elements.forEach((element, i) => {
    let item = list.children[i];
    if (!item) { item = document.createElement("li"); list.append(item); }
    item.style.paddingLeft = (element.depth * 14) + "px";
    item.classList.toggle("hidden", element.hidden);
    item.classList.toggle("failed", element.failure !== null);
    const state = [element.hidden ? (element.hiddenBit ? "hidden by its code" : "hidden") : "", element.failure ? "failed: " + element.failure : ""];
    const text = "[" + element.index + "] " + element.kind + (element.picture ? " " + element.picture : "") +
      " at (" + element.x + ", " + element.y + ")" + (element.sources.length ? " ← " + element.sources.join(", ") : "") +
      (lookText(element) ? " — " + lookText(element) : "") + state.filter(Boolean).map((s) => " · " + s).join("");
    if (item.textContent !== text) item.textContent = text;
  });
}

// ---- The picture: drawn alone by the bench, shown pixel for pixel at a whole zoom. ----

function zoomGauge() {
  if (!benchDetail) return;
  const zoom = Number($("gauge-zoom").value);
  const canvas = $("gauge-canvas");
  canvas.style.width = benchDetail.width * zoom + "px";
  canvas.style.height = benchDetail.height * zoom + "px";
  const boxes = $("gauge-area-boxes");
  boxes.style.width = canvas.style.width;
  boxes.style.height = canvas.style.height;
  for (const box of boxes.children) {
    const area = benchDetail.areas[Number(box.dataset.area)];
    Object.assign(box.style, { left: area.x * zoom + "px", top: area.y * zoom + "px", width: area.width * zoom + "px", height: area.height * zoom + "px" });
  }
}

async function refreshPicture() {
  const alias = benchGauge;
  if (alias === null) return;
  const params = { alias };
  if (benchPicture !== null) params.since = benchPicture;
  const response = await fetch("/api/gauge/pixels?" + new URLSearchParams(params));
  if (alias !== benchGauge || response.status !== 200) return;
  const width = Number(response.headers.get("X-Width")), height = Number(response.headers.get("X-Height"));
  const bytes = new Uint8ClampedArray(await response.arrayBuffer());
  const canvas = $("gauge-canvas");
  if (canvas.width !== width || canvas.height !== height) { canvas.width = width; canvas.height = height; }
  canvas.getContext("2d").putImageData(new ImageData(bytes, width, height), 0, 0);
  benchPicture = Number(response.headers.get("X-Version"));
  canvas.dataset.version = String(benchPicture);
}

// ---- The mouse on the large view: the gauge's own pixels, pressed and released as on its window. ----

function gaugePoint(event) {
  const canvas = $("gauge-canvas"), box = canvas.getBoundingClientRect();
  return { x: Math.floor((event.clientX - box.left) * canvas.width / box.width), y: Math.floor((event.clientY - box.top) * canvas.height / box.height) };
}

// The innermost (smallest) area under the point.
function areaAt(point) {
  if (!benchDetail) return -1;
  let best = -1;
  benchDetail.areas.forEach((a, i) => {
    const inside = point.x >= a.x && point.y >= a.y && point.x < a.x + a.width && point.y < a.y + a.height;
    if (inside && (best < 0 || a.width * a.height < benchDetail.areas[best].width * benchDetail.areas[best].height)) best = i;
  });
  return best;
}

function gaugeMouse(action, point) {
  const params = { alias: benchGauge, action, ...point };
  if (page !== null) params.page = page;
  benchMouse = benchMouse.then(() => post("/api/gauge/mouse", params));
  return benchMouse;
}

$("gauge-canvas").addEventListener("mousedown", (event) => {
  if (event.button !== 0 || benchGauge === null) return;
  event.preventDefault();
  const pressed = ++benchPresses;
  benchHeld = true;
  const point = gaugePoint(event);
  gaugeMouse("press", point);
  holdLater(() => benchHeld && benchPresses === pressed, () => gaugeMouse("hold", point));
});
$("gauge-canvas").addEventListener("mousemove", (event) => {
  const point = gaugePoint(event);
  if (benchHeld) { gaugeMouse("move", point); return; }
  const at = areaAt(point);
  $("gauge-canvas").style.cursor = at >= 0 ? (cursors[benchDetail.areas[at].cursor] || "default") : "default";
  for (const marked of document.querySelectorAll("#gauge-bench .under")) marked.classList.remove("under");
  const tip = $("tip");
  if (at < 0) { tip.style.display = "none"; return; }
  for (const each of document.querySelectorAll('#gauge-bench [data-area="' + at + '"]')) each.classList.add("under");
  tip.textContent = areaText(benchDetail.areas[at]);
  tip.style.left = (event.clientX + 14) + "px";
  tip.style.top = (event.clientY + 14) + "px";
  tip.style.display = "block";
});
$("gauge-canvas").addEventListener("mouseleave", () => { $("tip").style.display = "none"; });
window.addEventListener("mouseup", (event) => {
  if (!benchHeld) return;
  benchHeld = false;
  gaugeMouse("release", gaugePoint(event));
});

// ---- The controls. ----

$("gauge-search").addEventListener("input", searchGauges);
$("gauge-zoom").addEventListener("change", zoomGauge);
$("gauge-areas").addEventListener("change", () => $("gauge-bench").classList.toggle("no-areas", !$("gauge-areas").checked));
$("gauge-close").addEventListener("click", closeGauge);
window.addEventListener("keydown", (event) => {
  if (event.key === "Escape" && benchGauge !== null && event.target.tagName !== "INPUT") closeGauge();
});
// A menu closes when the page is clicked elsewhere.
document.addEventListener("click", (event) => {
  for (const menu of document.querySelectorAll("details.menu[open]")) if (!menu.contains(event.target)) menu.open = false;
});

async function keepRefreshing(refresh, milliseconds) {
  try { await refresh(); } catch { /* the bench is away: the stream says so */ }
  setTimeout(() => keepRefreshing(refresh, milliseconds), milliseconds);
}
keepRefreshing(refreshGauge, 400);
keepRefreshing(refreshPicture, 80);
