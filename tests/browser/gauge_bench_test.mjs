// The gauge bench in headless Chromium: a gauge opened alone (by Alt-click on the panel, or from the
// Gauges menu, in an open window or a closed one) lists exactly the host variables its code reads,
// as `gaugehost list` gives its elements' sources and a run gives what its callbacks look up; a
// control moved turns the needle and its reset brings it back; a click on the large view clicks the
// gauge; a failure toggled there fails the key. Then the page laid out for the work: every window
// follows the zoom, the search matches names, units and tokens as written, a click that opens a
// window is measured from its own pixels, the event log is cleared and saved, and at 1366 × 768 and
// 1920 × 1080 no pane overflows or cuts what it holds. Takes the screenshots README shows.
//
// Environment: GAUGEHOST (the program), PANEL_CONFIG, CHROMIUM, SCREENSHOT (the gauge bench's PNG at
// 1366 × 768; the others beside it); GAUGE_MODULE_PATH as for every bench test.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { env, startBench, openPage, lastPage, closeBrowser, pressFor, personsClick, keyCount } from "./live_bench.mjs";

// What each gauge's elements bind, as `gaugehost list --json` lists them.
const listed = new Map();
function elementSources(module, gauge) {
  if (!listed.has(module)) {
    const command = [env("GAUGEHOST"), "list", module, "--json"];
    if (process.env.GAUGEHOST_RUNNER) command.unshift(process.env.GAUGEHOST_RUNNER);
    listed.set(module, JSON.parse(execFileSync(command[0], command.slice(1), { encoding: "utf8" })));
  }
  const found = listed.get(module).gauges.find((g) => g.name === gauge);
  assert.ok(found, `gaugehost list ${module} has ${gauge}`);
  return found.elements.flatMap((element) => (element.sources || []).map((source) => source.name));
}

// Three gauges of three modules, with what their callbacks look up beyond their elements' sources
// (gauge_reads_test runs each and holds the same), and how the test opens each.
const kGauges = [
  { name: "VeskarZ3VM!Asi", window: "0", lookedUp: [], named: [], gps: false, open: "alt-click" },
  { name: "VeskarZ3VRadios!RadioCom1Nav1Z3V", window: "0", lookedUp: ["HOST_TICK_COUNT"], named: [], gps: false, open: "menu" },
  // The fuel computer's window is closed: its gauge runs all the same and opens on the bench.
  { name: "VeskarZ3V2!FuelFlow", window: "1040", lookedUp: [], named: [], gps: true, open: "menu" },
];

const { bench, url } = await startBench();
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const shots = dirname(env("SCREENSHOT"));

try {
  const page = await openPage(url, { width: 1366, height: 768 });
  await page.click("#pause");
  await page.waitForFunction(() => document.getElementById("pause").textContent === "Run");
  const state = await page.evaluate(async () => (await fetch("/api/state")).json());
  const windowOf = (ident) => state.windows.find((w) => w.ident === ident);
  const step = (cycles) => page.evaluate((cycles) => fetch("/api/control?action=step&cycles=" + cycles, { method: "POST" }), cycles);

  // A person's click: press, about a tenth of a second, release.
  const click = async (point, modifier) => {
    if (modifier) await page.keyboard.down(modifier);
    await page.mouse.move(point.x, point.y);
    await page.mouse.down();
    await sleep(100);
    await page.mouse.up();
    if (modifier) await page.keyboard.up(modifier);
  };
  // A gauge's background point on a window's canvas, and on the bench's large view.
  const onWindow = async (section, placed, x, y) => {
    const canvas = await page.$("#window-" + section);
    const box = await canvas.boundingBox();
    const natural = await canvas.evaluate((c) => ({ width: c.width, height: c.height }));
    return { x: box.x + (placed.x + (x + 0.5) * placed.width / placed.gaugeWidth) * box.width / natural.width,
             y: box.y + (placed.y + (y + 0.5) * placed.height / placed.gaugeHeight) * box.height / natural.height };
  };
  const onBench = async (x, y) => {
    const canvas = await page.$("#gauge-canvas");
    const box = await canvas.boundingBox();
    const natural = await canvas.evaluate((c) => ({ width: c.width, height: c.height }));
    return { x: box.x + (x + 0.5) * box.width / natural.width, y: box.y + (y + 0.5) * box.height / natural.height };
  };
  const benchPixels = (x = 0, y = 0, width = null, height = null) => page.evaluate((x, y, width, height) => {
    const canvas = document.getElementById("gauge-canvas");
    return Array.from(canvas.getContext("2d").getImageData(x, y, width ?? canvas.width, height ?? canvas.height).data);
  }, x, y, width, height);
  const difference = (a, b) => a.reduce((sum, value, i) => sum + Math.abs(value - b[i]), 0);
  // Runs cycles and waits until the bench shows a picture drawn after them (the bench says which
  // change it draws at).
  const stepAndRedraw = async (cycles) => {
    await step(cycles);
    const drawnAt = await page.evaluate(async () =>
      Number((await fetch("/api/gauge/pixels?" + new URLSearchParams({ alias: benchGauge }))).headers.get("X-Version")));
    await page.waitForFunction((drawnAt) => Number(document.getElementById("gauge-canvas").dataset.version) >= drawnAt, {}, drawnAt);
  };
  const rows = () => page.$$eval("#gauge-variables tr", (all) => all.map((row) => row.dataset.key));

  // ---- Each gauge of the table on its bench, with exactly what it reads. ----
  for (const gauge of kGauges) {
    const w = windowOf(gauge.window);
    const placed = w.gauges.find((g) => g.name === gauge.name);
    if (gauge.open === "alt-click") {
      await click(await onWindow(w.section, placed, placed.gaugeWidth / 2, placed.gaugeHeight / 2), "Alt");
    } else {
      await page.click("#gauges summary");
      await page.click(`#gauge-list button[data-alias="${placed.alias}"]`);
    }
    await page.waitForFunction((name) => document.getElementById("gauge-title").textContent === name, {}, gauge.name);
    await page.waitForFunction(() => document.querySelectorAll("#gauge-variables tr").length > 0);
    const [module, name] = gauge.name.split("!");
    const expected = [...new Set([...elementSources(module, name), ...gauge.lookedUp])].sort();
    const shown = await rows();
    assert.deepEqual(shown.filter((key) => !key.includes(":")).sort(), expected, `${gauge.name}: a control for each host variable it reads`);
    assert.deepEqual(shown.filter((key) => key.startsWith("named:")).map((key) => key.slice(6)), gauge.named, `${gauge.name}: named variables`);
    assert.equal(shown.some((key) => key.startsWith("gps:")), gauge.gps, `${gauge.name}: GPS record fields`);
    // Each host variable's row has its form's control and a reset.
    for (const key of expected) {
      assert.ok(await page.$(`#gauge-variables tr[data-key="${key}"] button.reset`), `${gauge.name}: ${key} has a reset`);
    }
    console.log(`${gauge.name} reads ${shown.join(", ")}`);
  }

  // ---- The airspeed indicator: its control turns the needle, and the reset brings it back. ----
  const main = windowOf("0");
  const asi = main.gauges.find((g) => g.name === "VeskarZ3VM!Asi");
  await page.click("#gauges summary");
  await page.click(`#gauge-list button[data-alias="${asi.alias}"]`);
  await page.waitForFunction(() => document.getElementById("gauge-title").textContent === "VeskarZ3VM!Asi");
  await stepAndRedraw(1);
  const zoom = await page.$eval("#gauge-zoom", (select) => Number(select.value));
  const canvasBox = await page.$eval("#gauge-canvas", (c) => [c.width, c.height, c.getBoundingClientRect().width, c.getBoundingClientRect().height,
                                                          getComputedStyle(c).imageRendering]);
  assert.deepEqual(canvasBox, [asi.gaugeWidth, asi.gaugeHeight, asi.gaugeWidth * zoom, asi.gaugeHeight * zoom, "pixelated"],
                   "the gauge at its own size, shown at a whole zoom pixel for pixel");
  const resting = await benchPixels();
  const field = '#gauge-variables input:not([type="range"])[data-name="INDICATED_AIRSPEED"]';
  await page.click(field);
  await page.$eval(field, (input) => { input.value = ""; });
  await page.type(field, "120");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.getElementById("log").textContent.includes("set INDICATED_AIRSPEED 120"));
  await stepAndRedraw(60);
  await page.waitForFunction(() => document.getElementById("gauge-elements").textContent.includes("value 120"));
  const moved = await benchPixels();
  assert.ok(difference(moved, resting) > 0, "the needle moved");
  await page.click('#gauge-variables tr[data-key="INDICATED_AIRSPEED"] button.reset');
  await page.waitForFunction(() => document.getElementById("log").textContent.includes("set INDICATED_AIRSPEED 0"));
  await stepAndRedraw(60);
  assert.equal(difference(await benchPixels(), resting), 0, "reset, the needle is back where it rested");

  // A failure it carries, toggled on the bench, fails the key.
  await page.click('#gauge-failures input[data-key="6"]');
  await page.waitForFunction(() => document.getElementById("log").textContent.includes("failed AIRSPEED_INDICATOR"));
  await page.click('#gauge-failures input[data-key="6"]');
  await page.waitForFunction(() => document.getElementById("log").textContent.includes("repaired AIRSPEED_INDICATOR"));

  // ---- A click on the large view clicks the gauge: the COM transfer swaps the readouts. ----
  const radio = main.gauges.find((g) => g.name === "VeskarZ3VRadios!RadioCom1Nav1Z3V");
  await page.click("#gauges summary");
  await page.click(`#gauge-list button[data-alias="${radio.alias}"]`);
  await page.waitForFunction(() => document.getElementById("gauge-title").textContent === "VeskarZ3VRadios!RadioCom1Nav1Z3V");
  await stepAndRedraw(1);
  const activeBefore = await benchPixels(25, 30, 80, 25);
  await click(await onBench(84 + 16, 75 + 12));
  await page.waitForFunction(() => document.getElementById("log").textContent.includes("COM1_SWAP(1)"));
  await stepAndRedraw(6);
  assert.ok(difference(await benchPixels(25, 30, 80, 25), activeBefore) > 0, "the active readout changed");
  // The bench draws its mouse areas over it, each saying what it sends.
  const areas = await page.$$eval("#gauge-area-list li", (items) => items.map((item) => item.textContent));
  assert.ok(areas.some((text) => text.includes("key COM1_WHOLE_MHZ_UP")), "the areas say the key events they send");
  assert.equal(await page.$$eval("#gauge-area-boxes div", (boxes) => boxes.length), areas.length, "each area drawn over the gauge");
  // A knob on the large view as on the panel: a person's click is one step, and a hold past the delay
  // (timed by the page) presses it again then; the clock is paused, so no cycle repeats it after.
  const knobSteps = async (milliseconds) => {
    const stateNow = (after) => page.evaluate(async (after) => (await fetch("/api/state?log=" + after)).json(), after);
    const log = (await stateNow(0)).log;
    const after = log.length ? log[log.length - 1].id : 0;
    const held = await pressFor(page, await onBench(110 + 25, 60 + 10), milliseconds);
    let now = await stateNow(after);
    for (let look = 0; look < 100 && now.held; ++look) {
      await sleep(50);
      now = await stateNow(after);
    }
    assert.ok(!now.held, "the release reached the bench");
    return { held, steps: keyCount(now.log, "COM1_WHOLE_MHZ_UP") };
  };
  const knobClick = await personsClick(knobSteps);
  assert.equal(knobClick.steps, 1, `a click of ${Math.round(knobClick.held)} ms on the large view's knob is one step`);
  assert.equal((await knobSteps(800)).steps, 2, "a hold of 0.8 s presses the knob again");

  // A picture of the bench for README.
  const altimeter = main.gauges.find((g) => g.name === "VeskarZ3VM!Altimetro");
  await page.click("#gauges summary");
  await page.click(`#gauge-list button[data-alias="${altimeter.alias}"]`);
  await page.waitForFunction(() => document.getElementById("gauge-title").textContent === "VeskarZ3VM!Altimetro");
  await stepAndRedraw(1);
  await sleep(500);
  // A value is read as a person writes it: the standard setting as 29.92, not its binary neighbour.
  const setting = await page.$eval('#gauge-variables tr[data-key="ALTIMETER_SETTING"]', (row) =>
    [row.querySelector("input").value, row.querySelector("td.live").textContent]);
  assert.deepEqual(setting, ["29.92", "29.92"], "the altimeter setting as it reads");
  await page.screenshot({ path: env("SCREENSHOT") });

  // ---- Nothing overflows or is cut, on the bench and on the panel, at both sizes. ----
  const cuts = () => page.evaluate(() => {
    const problems = [];
    const root = document.documentElement;
    if (root.scrollWidth > root.clientWidth) problems.push(`the page is ${root.scrollWidth - root.clientWidth} px too wide`);
    const panes = [...document.querySelectorAll("#side .pane, #side .scroll, #gauge-about, #gauge-bar, #bar")]
      .filter((pane) => pane.offsetParent !== null);
    for (const pane of panes) {
      if (pane.scrollWidth > pane.clientWidth) problems.push(`${pane.id || pane.className} scrolls sideways by ${pane.scrollWidth - pane.clientWidth} px`);
      const edge = pane.getBoundingClientRect();
      for (const element of pane.querySelectorAll("*")) {
        if (element.offsetParent === null || element.closest("details.menu .items")) continue;
        const box = element.getBoundingClientRect();
        if (box.width > 0 && (box.right > edge.right + 0.5 || box.left < edge.left - 0.5)) {
          problems.push(`${element.tagName} “${element.textContent.slice(0, 30)}” is cut by ${pane.id || pane.className}`);
        }
      }
    }
    return problems;
  });
  for (const [width, height] of [[1366, 768], [1920, 1080]]) {
    await page.setViewport({ width, height });
    await sleep(600);
    assert.deepEqual(await cuts(), [], `the gauge bench at ${width} × ${height}`);
    await page.screenshot({ path: join(shots, `gauge-bench-${width}.png`) });
  }
  await page.click("#gauge-close");
  // The failures' pane and the inspector as a person scrolls them: every row shown.
  await page.$eval("#search", (field) => { field.value = "FUEL_TANK_SELECTOR"; field.dispatchEvent(new Event("input")); });
  for (const [width, height] of [[1366, 768], [1920, 1080]]) {
    await page.setViewport({ width, height });
    await sleep(600);
    assert.deepEqual(await cuts(), [], `the panel at ${width} × ${height}`);
    await page.screenshot({ path: join(shots, `panel-${width}.png`) });
  }
  // An enumeration's list is as wide as its longest name.
  const selector = await page.$eval('select[data-name="FUEL_TANK_SELECTOR_POSITION"]', (select) => {
    const measure = document.createElement("span");
    measure.style.font = getComputedStyle(select).font;
    measure.textContent = [...select.options].map((option) => option.text).sort((a, b) => b.length - a.length)[0];
    document.body.append(measure);
    const needed = measure.getBoundingClientRect().width;
    measure.remove();
    return { width: select.getBoundingClientRect().width, needed };
  });
  assert.ok(selector.width >= selector.needed, `the list of named values shows its longest name (${JSON.stringify(selector)})`);

  // ---- The search: names and units, tokens as written; "x" is not every "0x". ----
  const visible = (text) => page.evaluate((text) => {
    const field = document.getElementById("search");
    field.value = text;
    field.dispatchEvent(new Event("input"));
    return [...document.querySelectorAll("#variables tr")].filter((row) => row.style.display !== "none").map((row) => row.dataset.key);
  }, text);
  const everyRow = await visible("");
  const xRows = await visible("x");
  assert.ok(xRows.length > 0 && xRows.length < everyRow.length / 2, `"x" matches names and units with an x (${xRows.length} of ${everyRow.length})`);
  assert.deepEqual(await visible("0x3D"), ["INDICATED_AIRSPEED"], "a token as written");
  assert.deepEqual(await visible("0x3d"), ["INDICATED_AIRSPEED"], "a token in any case");
  assert.ok((await visible("knots")).includes("INDICATED_AIRSPEED"), "a unit");
  await visible("");

  // ---- Every window follows the zoom, pop-ups included. ----
  await page.setViewport({ width: 1366, height: 768 });
  const engine = windowOf("200");
  await page.click("#windows summary");
  await page.click(`#toggle-${engine.section}`);
  await page.waitForFunction((section) => !document.getElementById("window-" + section).closest(".window").classList.contains("hidden"), {}, engine.section);
  assert.ok(await page.$eval(`#toggle-${engine.section}`, (item) => item.classList.contains("open")), "the menu marks the open window");
  const scales = () => page.evaluate(() => [...document.querySelectorAll(".window:not(.hidden) canvas")]
    .map((canvas) => canvas.getBoundingClientRect().width / canvas.width));
  for (const zoomed of ["fit", "1", "2"]) {
    await page.select("#zoom", zoomed);
    const seen = await scales();
    assert.ok(seen.length >= 2, "the panel and a pop-up are open");
    const expected = zoomed === "fit" ? seen[0] : Number(zoomed);
    for (const scale of seen) assert.ok(Math.abs(scale - expected) < 0.01, `every window at zoom ${zoomed} (${seen})`);
  }
  await page.select("#zoom", "fit");
  await page.click(`#toggle-${engine.section}`);
  await page.waitForFunction((section) => document.getElementById("window-" + section).closest(".window").classList.contains("hidden"), {}, engine.section);

  // ---- A click that opens a window is measured from the pixels it changed. ----
  await page.click("#pause");
  await page.waitForFunction(() => document.getElementById("pause").textContent === "Pause");
  const toggle200 = main.gauges.find((g) => g.name === "VeskarZ3V2!Toggle200");
  await click(await onWindow(main.section, toggle200, toggle200.gaugeWidth / 2, toggle200.gaugeHeight / 2));
  await page.waitForFunction(() => /last click shown in \d+ ms/.test(document.getElementById("status").textContent));
  const shownIn = Number(/last click shown in (\d+) ms/.exec(await page.$eval("#status", (e) => e.textContent))[1]);
  assert.ok(shownIn < 2000, `the window-opening click shown in ${shownIn} ms`);
  console.log(`a click that opens the Engine window: shown in ${shownIn} ms`);

  // ---- The event log saved, then cleared. ----
  const downloads = mkdtempSync(join(tmpdir(), "gauge-bench-"));
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  await page.click("#log-save");
  let saved = null;
  for (let i = 0; i < 50 && !saved; ++i) {
    await sleep(100);
    saved = readdirSync(downloads).find((name) => name.endsWith(".txt"));
  }
  assert.ok(saved, "the log was saved");
  assert.ok(readFileSync(join(downloads, saved), "utf8").includes("set INDICATED_AIRSPEED 120"), "the saved log holds the events");
  rmSync(downloads, { recursive: true, force: true });
  await page.click("#log-clear");
  assert.equal(await page.$eval("#log", (log) => log.childElementCount), 0, "the log is cleared");
  console.log(`the gauge bench passed; screenshots in ${shots}`);
} catch (error) {
  const page = await lastPage();
  if (!page) throw error;
  console.error("page error line:", await page.$eval("#error", (e) => e.textContent).catch(() => "?"));
  await page.screenshot({ path: env("SCREENSHOT") }).catch(() => {});
  throw error;
} finally {
  await closeBrowser();
  bench.kill();
}
