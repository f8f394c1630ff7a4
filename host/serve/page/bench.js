"use strict";
const $ = (id) => document.getElementById(id);
const shown = new Map();   // section -> {window, box, canvas, width, height, placed}
let page = null, state = { paused: false, speed: 1 }, editing = false;
// How long a press on a knob is held, by this page's clock, before the bench is told to run it (ms):
// the bench says so in its hello. Until then a press is a click.
let repeatDelay = null;
// The last click: when it was made (the epoch's milliseconds, as the stream's worker counts), and
// how long until pixels it changed were shown: pixels of the drawing the bench marks as the first
// after the click's cycle (in any window, a window it opened included), or pixels of the clicked
// gauge's box within a second of the click (the worker measures it: stream_worker.js).
let clickAt = null, clickMilliseconds = null, pictures = 0, picturesPerSecond = 0;

function showError(text) { $("error").textContent = text; }

async function post(path, params) {
  const response = await fetch(path + "?" + new URLSearchParams(params), { method: "POST" });
  if (!response.ok) { showError(await response.text()); return false; }
  showError("");
  return true;
}

// ---- The stream: read and painted by a worker (stream_worker.js), so that no work of this page
// holds a picture back; what is not pixels comes here as the bench sent it. ----

const streamWorker = new Worker("/page/stream_worker.js");
let streamOpen = false;  // once the bench has said hello
let workerAsked = 0;
const workerAnswers = new Map();  // id -> resolve
const askWorker = (request, transfer = []) => new Promise((resolve) => {
  const id = ++workerAsked;
  workerAnswers.set(id, resolve);
  streamWorker.postMessage({ ...request, id }, transfer);
});
streamWorker.onmessage = ({ data }) => {
  if (data.kind === "message") {
    if (data.message.kind === "hello") streamOpen = true;
    receive(data.message);
  } else if (data.kind === "painted") {
    const entry = shown.get(data.section);
    if (!entry) return;
    if (entry.width !== data.width || entry.height !== data.height) {
      Object.assign(entry, { width: data.width, height: data.height });
      fitMain();
    }
    entry.canvas.dataset.version = data.version;
    ++pictures;
  } else if (data.kind === "clickShown") {
    clickShown(data.shownAt, data.times);
  } else if (data.kind === "read" || data.kind === "watched") {
    const resolve = workerAnswers.get(data.id);
    workerAnswers.delete(data.id);
    if (resolve) resolve(data.kind === "read" ? data.pixels : data.shownAt - performance.timeOrigin);
  } else if (data.kind === "closed") {
    page = null;
    streamOpen = false;
    showError((data.reason || "the bench's stream ended, or the bench does not answer") + ": connecting again");
  }
};
function stream() {
  streamWorker.postMessage({ kind: "connect", address: "ws://" + location.host + "/api/stream" });
}

// A window's pixels as its canvas shows them, for whoever looks (the page's tests among them):
// the canvas is the worker's to draw on. `benchPixelsChange` resolves with the page's time of the
// first frame in which the rectangle's pixels differ from now.
window.benchPixels = (section, x, y, width, height) => askWorker({ kind: "read", section, x, y, width, height });
window.benchPixelsChange = (section, x, y, width, height) => askWorker({ kind: "watch", section, x, y, width, height });

function receive(message) {
  if (message.kind === "hello") { page = message.page; repeatDelay = message.repeatDelay; showError(""); }
  else if (message.kind === "layout") showLayout(message.windows);
  else if (message.kind === "state") showState(message);
  else if (message.kind === "error") showError(message.text);
}

// The click's pixels are shown: its time is measured. `times` says where it went, for the measurement:
// the session's part, then the page's.
function clickShown(shownAt, times) {
  if (clickAt === null) return;
  clickMilliseconds = shownAt - clickAt;
  window.lastClickTimes = { ...(times || {}), painted: clickMilliseconds };
  clickAt = null;
  showStatus();
}

setInterval(() => { picturesPerSecond = pictures; pictures = 0; showStatus(); }, 1000);
// While this page holds the mouse button it says it is there; the bench lets go of a silent page's hold.
// From the press on, not only once the bench's state says so: a state that comes late (a busy bench)
// must not leave the page silent past the bench's patience.
setInterval(() => {
  if (streamOpen && (pressedOn !== null || (state.held && state.heldBy === page))) sendOnStream({ alive: true });
}, 500);

function showStatus() {
  $("status").textContent = picturesPerSecond + (picturesPerSecond === 1 ? " picture/s" : " pictures/s") +
    (clickMilliseconds === null ? "" : ", last click shown in " + Math.round(clickMilliseconds) + " ms");
}

// ---- The windows: the main panel fitted to the page, the others floating over it. ----

// Cursor shapes of the mouse areas: 1 up, 2 down, 3 left, 4 right, 5 hand, 7 grab.
const cursors = { 1: "n-resize", 2: "s-resize", 3: "w-resize", 4: "e-resize", 5: "pointer", 7: "grab" };

function pointOf(canvas, event) {
  const box = canvas.getBoundingClientRect(), entry = shown.get(canvas.dataset.section);
  return { x: Math.floor((event.clientX - box.left) * entry.width / box.width),
           y: Math.floor((event.clientY - box.top) * entry.height / box.height) };
}

// The mouse goes over the page's stream, whose messages arrive in order, so a release never
// overtakes its press; without a stream, by requests one after another.
let mouseQueue = Promise.resolve();
const sendOnStream = (message) => streamWorker.postMessage({ kind: "send", text: JSON.stringify(message) });
const postMouse = (params) => {
  if (streamOpen) {
    sendOnStream({ mouse: params.action, window: params.window, x: params.x, y: params.y });
    return mouseQueue;
  }
  mouseQueue = mouseQueue.then(() => post("/api/mouse", params));
  return mouseQueue;
};

// A press still held `repeatDelay` later, by this page's clock, is a hold: the bench is told so in
// the mouse's order, after the press and before the release, and runs a knob from then on. A click
// is thus judged where the hand is, however late its messages reach a busy bench.
const holdLater = (pressed, send) => {
  if (repeatDelay !== null) setTimeout(() => { if (pressed()) send(); }, repeatDelay);
};

let moving = false, hovering = false, pressedOn = null;
function attachMouse(canvas, section) {
  canvas.addEventListener("mousedown", (event) => {
    if (event.button !== 0) return;
    event.preventDefault();
    // With Alt or Shift held, the gauge under the pointer opens on its own bench (gauge_bench.js).
    if (event.altKey || event.shiftKey) { openGaugeAt(section, pointOf(canvas, event)); return; }
    const pressed = { canvas, section };
    pressedOn = pressed;
    clickAt = performance.timeOrigin + performance.now();
    // The box of the gauge pressed, topmost first, in window pixels.
    const point = pointOf(canvas, event);
    const box = [...shown.get(section).window.gauges].reverse().find((g) =>
      point.x >= g.x && point.y >= g.y && point.x < g.x + g.width && point.y < g.y + g.height);
    streamWorker.postMessage({ kind: "press", at: clickAt, section, box: box ? { x: box.x, y: box.y, width: box.width, height: box.height } : null });
    const params = { window: section, action: "press", ...point };
    if (page !== null) params.page = page;
    postMouse(params);
    holdLater(() => pressedOn === pressed, () => postMouse({ ...params, action: "hold" }));
  });
  canvas.addEventListener("mousemove", async (event) => {
    const point = pointOf(canvas, event);
    if (pressedOn && pressedOn.canvas === canvas) {
      if (moving) return;
      moving = true;
      await postMouse({ window: section, action: "move", ...point });
      moving = false;
      return;
    }
    if (hovering) return;
    hovering = true;
    const response = await fetch("/api/hover?" + new URLSearchParams({ window: section, ...point }));
    hovering = false;
    if (!response.ok) return;
    const hover = await response.json();
    canvas.style.cursor = cursors[hover.cursor] || "default";
    const tip = $("tip");
    if (hover.gauge) {
      const tooltip = hover.tooltip ? hover.tooltip.name + (hover.tooltip.text ? " “" + hover.tooltip.text + "”" : "") : "";
      tip.textContent = hover.gauge + (tooltip ? ": " + tooltip : "") + (hover.cursorName ? " (" + hover.cursorName + ")" : "");
      tip.style.left = (event.clientX + 14) + "px";
      tip.style.top = (event.clientY + 14) + "px";
      tip.style.display = "block";
    } else {
      tip.style.display = "none";
    }
  });
  canvas.addEventListener("mouseleave", () => { $("tip").style.display = "none"; });
}

window.addEventListener("mouseup", (event) => {
  if (!pressedOn) return;
  const { canvas, section } = pressedOn;
  pressedOn = null;
  postMouse({ window: section, action: "release", ...pointOf(canvas, event) });
});

// A pop-up comes to the front when touched and is moved by its title bar.
let frontmost = 1;
function attachDrag(box, header) {
  box.addEventListener("mousedown", () => { box.style.zIndex = ++frontmost; }, true);
  header.addEventListener("mousedown", (event) => {
    if (event.target.tagName === "BUTTON") return;
    const start = { x: event.clientX - box.offsetLeft, y: event.clientY - box.offsetTop };
    const move = (e) => {
      box.dataset.moved = "yes";
      box.style.left = (e.clientX - start.x) + "px";
      box.style.top = (e.clientY - start.y) + "px";
    };
    const up = () => { window.removeEventListener("mousemove", move); window.removeEventListener("mouseup", up); };
    window.addEventListener("mousemove", move);
    window.addEventListener("mouseup", up);
  });
}

// Where a pop-up first appears: the screen position of panel.cfg, 0 top left to 8 bottom right.
function place(box, w) {
  const panel = $("panel");
  const position = w.position ?? 4;
  const free = (size, room) => Math.max(0, room - size);
  box.style.left = Math.floor(free(w.width * panelScale, panel.clientWidth) * (position % 3) / 2) + "px";
  box.style.top = Math.floor(free(w.height * panelScale + 20, panel.clientHeight) * Math.floor(position / 3) / 2) + "px";
}

function showLayout(windows) {
  for (const entry of shown.values()) entry.box.remove();
  shown.clear();
  $("toggles").textContent = "";
  $("window-count").textContent = "";
  for (const w of windows) {
    const docked = w.id === 0 || w.id === null;
    const box = document.createElement("div");
    box.className = "window hidden" + (docked ? " docked" : "");
    const header = document.createElement("header");
    const title = document.createElement("span");
    title.textContent = (w.title || w.section) + " — " + w.ident + " (" + w.width + "×" + w.height + ")";
    header.append(title);
    if (!docked) {
      const close = document.createElement("button");
      close.textContent = "×";
      close.title = "close";
      close.className = "close";
      close.addEventListener("click", () => post("/api/window", { action: "close", id: w.id }));
      header.append(close);
      attachDrag(box, header);
    }
    const frame = document.createElement("div");
    frame.className = "frame";
    const canvas = document.createElement("canvas");
    canvas.id = "window-" + w.section;
    canvas.dataset.section = w.section;
    canvas.width = w.width;
    canvas.height = w.height;
    attachMouse(canvas, w.section);
    const areas = document.createElement("div");
    areas.className = "areas";
    for (const g of w.gauges) {
      const area = document.createElement("div");
      Object.assign(area.style, { left: 100 * g.x / w.width + "%", top: 100 * g.y / w.height + "%",
                                  width: 100 * g.width / w.width + "%", height: 100 * g.height / w.height + "%" });
      area.title = g.name;
      areas.append(area);
    }
    frame.append(canvas, areas);
    box.append(header, frame);
    $("panel").append(box);
    shown.set(w.section, { window: w, box, canvas, width: w.width, height: w.height, placed: false });
    const offscreen = canvas.transferControlToOffscreen();
    streamWorker.postMessage({ kind: "canvas", section: w.section, canvas: offscreen }, [offscreen]);
    // The windows menu: title and ident, the open ones marked; choosing one opens or closes it.
    if (w.id !== null) {
      const item = document.createElement("button");
      item.id = "toggle-" + w.section;
      item.type = "button";
      item.setAttribute("role", "menuitemcheckbox");
      item.setAttribute("aria-checked", "false");
      const name = document.createElement("span");
      name.textContent = w.title || w.section;
      const ident = document.createElement("span");
      ident.className = "ident";
      ident.textContent = w.ident;
      item.append(name, ident);
      item.addEventListener("click", () => post("/api/window", { action: item.classList.contains("open") ? "close" : "open", id: w.id }));
      $("toggles").append(item);
    }
  }
  layoutChanged(windows);
  fitMain();
}

// The zoom: the main panel fitted to the page (or 1:1, 2:1), and every window, pop-ups included, at
// the same scale, so that a pop-up keeps its size beside the panel it belongs to.
let panelScale = 1;
function fitMain() {
  const zoom = $("zoom").value;
  const panel = $("panel");
  const main = [...shown.values()].find(({ window: w }) => w.id === 0);
  if (zoom !== "fit") panelScale = Number(zoom);
  else if (main && panel.clientWidth > 0) panelScale = Math.min(panel.clientWidth / main.width, (panel.clientHeight - 20) / main.height);
  for (const { canvas, width, height } of shown.values()) {
    canvas.style.width = Math.max(1, Math.floor(width * panelScale)) + "px";
    canvas.style.height = Math.max(1, Math.floor(height * panelScale)) + "px";
  }
  // A pop-up the user has not moved keeps its screen position as the page or the zoom changes.
  for (const entry of shown.values()) if (entry.placed && !entry.box.dataset.moved) place(entry.box, entry.window);
}

// The bench's state, written into the page where it changed: it comes with every cycle.
function showState(message) {
  state = message;
  setIfChanged($("tick"), "textContent", "tick " + message.tick);
  setIfChanged($("pause"), "textContent", message.paused ? "Run" : "Pause");
  setIfChanged($("speed"), "value", String(message.speed));
  setIfChanged($("model"), "checked", message.model);
  setIfChanged($("held").style, "display", message.held ? "inline" : "none");
  setIfChanged($("held-gauge"), "textContent", message.heldGauge || "");
  setIfChanged($("reload-failure"), "textContent", message.reloadFailure || "");
  setIfChanged($("reload-failure").style, "display", message.reloadFailure ? "block" : "none");
  for (const [section, open] of Object.entries(message.open)) {
    const entry = shown.get(section);
    if (!entry) continue;
    if (open && !entry.placed && !entry.box.classList.contains("docked")) { place(entry.box, entry.window); entry.placed = true; }
    // A window the click opened shows at once the pixels it was last painted with.
    const appears = open && entry.box.classList.contains("hidden") && entry.canvas.dataset.version !== undefined;
    if (entry.box.classList.contains("hidden") === open) entry.box.classList.toggle("hidden", !open);
    if (appears) clickShown(performance.timeOrigin + performance.now(), null);
    const toggle = $("toggle-" + section);
    if (toggle && toggle.classList.contains("open") !== open) {
      toggle.classList.toggle("open", open);
      toggle.setAttribute("aria-checked", String(open));
    }
  }
  const popUps = document.querySelectorAll("#toggles .open").length;
  setIfChanged($("window-count"), "textContent", popUps ? popUps + " open" : "");
  showLog(message.log);
}

function showLog(entries) {
  if (!entries.length) return;
  const log = $("log");
  for (const entry of entries) {
    const line = document.createElement("div");
    line.className = entry.kind === "window" ? "window-call" : entry.kind;
    line.dataset.kind = entry.kind;
    line.textContent = String(entry.tick).padStart(7) + "  " + entry.kind.padEnd(6) + " " + entry.text;
    log.append(line);
  }
  while (log.childElementCount > 5000) log.firstElementChild.remove();
  filterLog();
  $("logbox").scrollTop = $("logbox").scrollHeight;
}

function filterLog() {
  const words = $("filter").value.trim().toLowerCase();
  for (const line of $("log").children) line.style.display = !words || line.textContent.toLowerCase().includes(words) ? "" : "none";
}

// ---- The inspector: each variable with the control its form takes and its errors beside it. ----

// Each host variable's token, form, unit and role, an enumeration's named values and a real
// value's range, as the bench describes them once.
let descriptions = null;

// The step of a range's slider: about a thousandth of the range, in whole units for a range of
// a thousand or more.
function sliderStep(range) {
  const span = range.highest - range.lowest;
  return span >= 1000 ? 1 : Math.pow(10, Math.floor(Math.log10(span / 1000)));
}

// A row: the name with the description's other cells, a number box (a checkbox for a flag) and beside it a list of
// an enumeration's named values or a range's slider, then what the value holds, and the bench's
// answer when it refused a value. A value outside its range or names is still set, and shown so.
// A value as a person reads it: a number that 12 significant digits hold within a part in 1e12 is
// shown with them (29.92, not 29.920000000000002); the exact value is what the bench keeps.
function readable(text) {
  if (!/^-?\d+\.\d{9,}$/.test(text)) return text;
  const short = Number(Number(text).toPrecision(12));
  return Math.abs(short - Number(text)) <= Math.abs(Number(text)) * 1e-12 ? String(short) : text;
}

// A table's rows by key (`table.rowsByKey`), each with its controls: a refresh writes only what
// changed, so the page is not laid out and painted anew twice a second for nothing.

// Sets an element's property when it differs: unchanged controls are not touched.
function setIfChanged(element, property, value) {
  if (element[property] !== value) element[property] = value;
}

function variableRow(table, key, cells, current, control, commit, described = {}) {
  table.rowsByKey ??= new Map();
  let row = table.rowsByKey.get(key);
  if (row && row.parentNode !== table) { table.rowsByKey.delete(key); row = undefined; }
  if (!row) {
    row = document.createElement("tr");
    row.dataset.key = key;
    if (described.role) row.title = described.role;
    // What the search looks in: the name and unit (and form), and the token on its own.
    row.dataset.search = [cells[0], cells[2], cells[3]].filter(Boolean).join(" ");
    if (described.token) row.dataset.token = described.token;
    // The name, and under it what the other cells say, small: the controls stay in the pane's width.
    const about = document.createElement("td");
    const detail = document.createElement("div");
    detail.className = "about";
    detail.textContent = cells.slice(1).filter(Boolean).join(" · ");
    about.append(cells[0], detail);
    row.append(about);
    const value = document.createElement("td");
    value.className = "value";
    const input = document.createElement("input");
    input.dataset.name = key;
    const problem = document.createElement("td");
    problem.className = "problem";
    const send = async (text) => {
      const response = await fetch("/api/set?" + new URLSearchParams(commit(text)), { method: "POST" });
      problem.textContent = response.ok ? "" : await response.text();
      return response.ok;
    };
    if (control === "flag") {
      input.type = "checkbox";
      input.addEventListener("change", () => send(input.checked ? "1" : "0"));
    } else {
      if (control === "number") input.inputMode = "decimal";
      input.placeholder = control === "BCD" ? "0x1225" : "";
      input.addEventListener("focus", () => { editing = true; });
      input.addEventListener("blur", () => { editing = false; });
      input.addEventListener("keydown", async (event) => {
        if (event.key !== "Enter") return;
        if (await send(input.value)) input.blur();
      });
    }
    value.append(input);
    if (described.names) {
      const choice = document.createElement("select");
      choice.dataset.name = key;
      const other = new Option("other value", "");
      other.disabled = true;
      choice.append(other, ...described.names.map((named) => new Option(named.value + " — " + named.name, String(named.value))));
      choice.addEventListener("change", () => send(choice.value));
      value.append(choice);
    } else if (described.range) {
      const slider = document.createElement("input");
      slider.type = "range";
      slider.dataset.name = key;
      slider.min = described.range.lowest;
      slider.max = described.range.highest;
      slider.step = sliderStep(described.range);
      slider.title = described.range.lowest + " to " + described.range.highest + (described.unit ? " " + described.unit : "");
      // Sent once let go: each value set is a step of the session saved as a scenario.
      slider.addEventListener("change", () => send(slider.value));
      value.append(slider);
    }
    const live = document.createElement("td");
    live.className = "live";
    row.append(value, live, problem);
    table.append(row);
    row.controls = { input, choice: value.querySelector("select"), slider: value.querySelector('input[type="range"]'), live };
    table.rowsByKey.set(key, row);
  }
  const { input, choice, slider, live } = row.controls;
  if (input.type === "checkbox") setIfChanged(input, "checked", current.value !== "0");
  else if (document.activeElement !== input) setIfChanged(input, "value", readable(current.value));
  if (choice && document.activeElement !== choice) {
    setIfChanged(choice, "value", [...choice.options].some((option) => option.value === current.value) ? current.value : "");
  }
  if (slider && document.activeElement !== slider && row.sliderValue !== current.value) {
    row.sliderValue = current.value;
    slider.value = current.value;
  }
  setIfChanged(live, "textContent", readable(current.shown || ""));
  if (row.classList.contains("outside") !== (current.outside === true)) row.classList.toggle("outside", current.outside === true);
  return row;
}

async function refreshVariables() {
  try {
    if (descriptions === null) {
      const response = await fetch("/api/variables/description");
      if (!response.ok) return;
      descriptions = new Map((await response.json()).host.map((d) => [d.name, d]));
    }
    const response = await fetch("/api/variables");
    if (!response.ok) return;
    const all = await response.json();
    const table = $("variables");
    for (const v of all.host) {
      const d = descriptions.get(v.name) || {};
      const control = d.form === "flag" ? "flag" : d.form === "BCD" ? "BCD" : "number";
      variableRow(table, v.name, [v.name, d.token, d.form, d.unit], v, control, (value) => ({ kind: "host", name: v.name, value }), d);
    }
    for (const v of all.named) {
      variableRow(table, "named:" + v.name, [v.name, "named", "real", ""], v, "number", (value) => ({ kind: "named", name: v.name, value }));
    }
    for (const f of all.gps) {
      variableRow(table, "gps:" + f.offset, ["GPS " + f.name, "+" + f.offset, f.type, ""], f, "number",
                  (value) => ({ kind: "gps", type: f.type, offset: f.offset, value }));
    }
    searchVariables();
  } finally {
    setTimeout(refreshVariables, 500);
  }
}

// A row matches when every word of the search is in its name or unit, or is its token as written
// ("0x3D", "0x3d"); a token is matched whole from its start, so "x" does not match every "0x".
function searchVariables() {
  const words = $("search").value.trim().toLowerCase().split(/\s+/).filter(Boolean);
  for (const row of $("variables").rows) {
    const name = (row.dataset.search || row.dataset.key).toLowerCase();
    const token = (row.dataset.token || "").toLowerCase();
    const matches = words.every((word) => name.includes(word) || (token !== "" && word.startsWith("0x") && token.startsWith(word)));
    row.style.display = matches ? "" : "none";
  }
}

// A failure's toggle in a list, made once, checked while the key is failed; `which` says what carries it.
function failureToggle(list, failure, which) {
  let input = list.querySelector('input[data-key="' + failure.key + '"]');
  if (!input) {
    const label = document.createElement("label");
    input = document.createElement("input");
    input.type = "checkbox";
    input.dataset.key = failure.key;
    input.addEventListener("change", () => post("/api/failure", { key: failure.key, failed: input.checked ? 1 : 0 }));
    const carriers = document.createElement("span");
    carriers.textContent = " — " + which;
    label.title = failure.description;
    label.append(input, " " + (failure.name || "key") + " (" + failure.key + ")", carriers);
    list.append(label);
  }
  if (document.activeElement !== input) setIfChanged(input, "checked", failure.failed);
  return input;
}

// Every failure key the panel's gauges carry, a toggle each.
async function refreshFailures() {
  try {
    const response = await fetch("/api/failures");
    if (!response.ok) return;
    const list = $("failure-list");
    for (const f of await response.json()) failureToggle(list, f, f.gauges.join(", ")).id = "failure-" + f.key;
  } finally {
    setTimeout(refreshFailures, 500);
  }
}

// ---- The controls. ----

const runOrPause = () => post("/api/control", { action: state.paused ? "run" : "pause" });
const stepOnce = () => post("/api/control", { action: "step", cycles: 1 });
$("pause").addEventListener("click", runOrPause);
$("step").addEventListener("click", stepOnce);
$("speed").addEventListener("change", () => post("/api/control", { action: "speed", speed: $("speed").value }));
$("model").addEventListener("change", () => post("/api/control", { action: "model", on: $("model").checked ? 1 : 0 }));
$("zoom").addEventListener("change", fitMain);
$("areas").addEventListener("change", () => document.body.classList.toggle("show-areas", $("areas").checked));
// A rebuild is loaded with the session replayed on it; this loads the modules again without it.
$("afresh").addEventListener("click", () => post("/api/control", { action: "afresh" }));
// The button held by a page that lost the mouse-up, released from here.
$("release").addEventListener("click", () => {
  pressedOn = null;
  postMouse({ window: shown.keys().next().value, action: "release", x: 0, y: 0 });
});
$("search").addEventListener("input", searchVariables);
$("filter").addEventListener("input", filterLog);
// The event log cleared, or saved as the text it shows.
$("log-clear").addEventListener("click", () => { $("log").textContent = ""; });
$("log-save").addEventListener("click", () => {
  const lines = [...$("log").children].map((line) => line.textContent).join("\n") + "\n";
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([lines], { type: "text/plain" }));
  link.download = "bench-events.txt";
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
});
window.addEventListener("resize", fitMain);
window.addEventListener("keydown", (event) => {
  if (event.target.tagName === "INPUT" || event.target.tagName === "SELECT") return;
  if (event.key === " ") { event.preventDefault(); runOrPause(); }
  else if (event.key === ".") stepOnce();
});
stream();
refreshVariables();
refreshFailures();
