// The live bench's page in headless Chromium: the aircraft's panel opens, the COM transfer button
// swaps the two frequencies on the canvas and the log shows the event, the airspeed set in the
// inspector moves the needle, a window button opens its window floating over the panel, a fuel
// selector position chosen from the inspector's list turns its handle, a throttle value beyond its
// slider's range is set and shown so, the window's close button closes it, a click with the clock running shows by itself, a held knob turns its
// readout, and the page fits the usual screens. Takes the screenshot README shows.
//
// Environment: GAUGEHOST (the program), PANEL_CONFIG, CHROMIUM, SCREENSHOT (the PNG to write);
// GAUGE_MODULE_PATH as for every bench test.
import assert from "node:assert/strict";
import { env, startBench, openPage, lastPage, closeBrowser, gaugePoint } from "./live_bench.mjs";

const { bench, url } = await startBench();

try {
  const page = await openPage(url, { width: 1560, height: 1150 });
  // The clock stands still so that what is compared is what the user did.
  await page.click("#pause");
  await page.waitForFunction(() => document.getElementById("pause").textContent === "Run");

  // Started without a scenario folder, the timeline's list says so rather than offering nothing.
  await page.waitForFunction(() => document.getElementById("timeline-scenarios").options.length > 0);
  assert.deepEqual(await page.$eval("#timeline-scenarios", (list) => [list.disabled, list.options[0].textContent]),
                   [true, "(started without --scenarios)"]);

  const state = await page.evaluate(async () => (await fetch("/api/state")).json());
  const main = state.windows.find((w) => w.section === "Window00");
  const fuelSelector = `#window-${state.windows.find((w) => w.ident === "40").section}`;
  const gauge = (name) => main.gauges.find((g) => g.name === name);
  const onPage = (placed, x, y) => gaugePoint(page, placed, x, y);
  // The canvas's RGBA bytes of a gauge's background box.
  const pixels = (placed, x, y, width, height) => page.evaluate(async (placed, x, y, width, height) => {
    const sx = placed.width / placed.gaugeWidth, sy = placed.height / placed.gaugeHeight;
    const data = await window.benchPixels("Window00", Math.floor(placed.x + x * sx), Math.floor(placed.y + y * sy),
                                          Math.ceil(width * sx), Math.ceil(height * sy));
    return Array.from(data);
  }, placed, x, y, width, height);
  const difference = (a, b) => a.reduce((sum, value, i) => sum + Math.abs(value - b[i]), 0);
  const version = () => page.$eval("#window-Window00", (canvas) => Number(canvas.dataset.version));
  // Runs cycles with the Step button until the canvas has been drawn anew.
  const stepAndRedraw = async (steps) => {
    const before = await version();
    for (let i = 0; i < steps; ++i) await page.click("#step");
    await page.waitForFunction((before) => Number(document.getElementById("window-Window00").dataset.version) > before, {}, before);
    await new Promise((resolve) => setTimeout(resolve, 300));  // the last steps' frame
  };

  // The COM transfer button: the log shows the swap and the two readouts trade places.
  const radio = gauge("VeskarZ3VRadios!RadioCom1Nav1Z3V");
  const active = () => pixels(radio, 25, 30, 80, 25), standby = () => pixels(radio, 110, 30, 80, 25);
  // Waits until the canvas shows other pixels in the box of the radio (gauge pixels) than `before`:
  // what comes through the stream is painted a moment after the server has drawn it.
  const untilChanged = (x, y, width, height, before) =>
    page.waitForFunction(async (before, radio, box) => {
      const sx = radio.width / radio.gaugeWidth, sy = radio.height / radio.gaugeHeight;
      const data = await window.benchPixels("Window00", Math.floor(radio.x + box.x * sx), Math.floor(radio.y + box.y * sy),
                                            Math.ceil(box.width * sx), Math.ceil(box.height * sy));
      return Array.from(data).some((value, i) => value !== before[i]);
    }, {}, before, radio, { x, y, width, height });
  const [activeBefore, standbyBefore] = [await active(), await standby()];
  const button = await onPage(radio, 84 + 16, 75 + 12);
  await page.mouse.click(button.x, button.y);
  await page.waitForFunction(() => document.getElementById("log").textContent.includes("COM1_SWAP(1)"));
  await stepAndRedraw(6);
  const [activeAfter, standbyAfter] = [await active(), await standby()];
  assert.ok(difference(activeAfter, activeBefore) > 0, "the COM active readout changed");
  assert.ok(difference(activeAfter, standbyBefore) < difference(activeAfter, activeBefore), "the active readout shows the old standby");
  assert.ok(difference(standbyAfter, activeBefore) < difference(standbyAfter, standbyBefore), "the standby readout shows the old active");

  // The airspeed set in the inspector moves the needle.
  const asi = gauge("VeskarZ3VM!Asi");
  const dial = () => pixels(asi, 0, 0, asi.gaugeWidth, asi.gaugeHeight);
  const dialBefore = await dial();
  await page.type("#search", "INDICATED_AIRSPEED");
  const input = 'input[data-name="INDICATED_AIRSPEED"]';
  await page.waitForSelector(input, { visible: true });
  await page.click(input);
  await page.$eval(input, (field) => { field.value = ""; });
  await page.type(input, "120");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.getElementById("log").textContent.includes("set INDICATED_AIRSPEED 120"));
  await stepAndRedraw(1);
  assert.ok(difference(await dial(), dialBefore) > 0, "the airspeed needle moved");
  await page.waitForFunction((input) => document.querySelector(input).value === "120", {}, input);

  // A window button on the panel opens its window on the page.
  const fuelHidden = () => page.$eval(fuelSelector, (canvas) => canvas.closest(".window").classList.contains("hidden"));
  assert.ok(await fuelHidden(), "the fuel selector window starts closed");
  const toggle = gauge("VeskarZ3V2!Toggle40");
  const toggleAt = await onPage(toggle, toggle.gaugeWidth / 2, toggle.gaugeHeight / 2);
  await page.mouse.click(toggleAt.x, toggleAt.y);
  await page.waitForFunction((selector) => Number(document.querySelector(selector).dataset.version) >= 1, {}, fuelSelector);
  assert.ok(!(await fuelHidden()), "the window button opened it");
  await page.waitForFunction(() => document.getElementById("log").textContent.includes("toggle 40"));

  // A position of the fuel selector chosen from the inspector's list turns the handle's picture.
  const fuelWindow = state.windows.find((w) => w.ident === "40");
  const fuelPixels = () => page.evaluate(async (w) => Array.from(await window.benchPixels(w.section, 0, 0, w.width, w.height)), fuelWindow);
  const fuelVersion = () => page.$eval(fuelSelector, (canvas) => Number(canvas.dataset.version));
  await page.$eval("#search", (field) => { field.value = ""; });
  await page.type("#search", "FUEL_TANK_SELECTOR_POSITION");
  const positions = 'select[data-name="FUEL_TANK_SELECTOR_POSITION"]';
  await page.waitForSelector(positions, { visible: true });
  assert.deepEqual(await page.$$eval(positions + " option:not([disabled])", (options) => options.map((o) => o.textContent)),
                   ["0 — handle down", "1 — handle left", "2 — handle left", "3 — handle right"]);
  await page.waitForFunction((positions) => document.querySelector(positions).value === "1", {}, positions);
  const choose = async (value) => {
    const before = await fuelVersion();
    await page.select(positions, value);
    await page.waitForFunction((value) => document.getElementById("log").textContent.includes("set FUEL_TANK_SELECTOR_POSITION " + value),
                               {}, value);
    await page.click("#step");  // the gauge shows the value from its next cycle
    await page.waitForFunction((selector, before) => Number(document.querySelector(selector).dataset.version) > before, {},
                               fuelSelector, before);
    await new Promise((resolve) => setTimeout(resolve, 300));  // the cycle's frame
    return fuelPixels();
  };
  const left = await fuelPixels();
  const right = await choose("3");
  assert.ok(difference(right, left) > 0, "the handle turned right");
  const down = await choose("0");
  assert.ok(difference(down, right) > 0 && difference(down, left) > 0, "the handle turned down");
  assert.equal(difference(await choose("1"), left), 0, "back at the left position, the handle shows as it did");

  // A real value has a slider over its range; a value beyond is set all the same and shown so.
  await page.$eval("#search", (field) => { field.value = ""; });
  await page.type("#search", "THROTTLE_LEVER_POSITION");
  const slider = 'input[type="range"][data-name="THROTTLE_LEVER_POSITION"]';
  await page.waitForSelector(slider, { visible: true });
  assert.deepEqual(await page.$eval(slider, (e) => [e.min, e.max]), ["0", "16383"]);
  const throttle = 'input:not([type="range"])[data-name="THROTTLE_LEVER_POSITION"]';
  await page.click(throttle);
  await page.$eval(throttle, (field) => { field.value = ""; });
  await page.type(throttle, "20000");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => {
    const row = document.querySelector('tr[data-key="THROTTLE_LEVER_POSITION"]');
    return row.classList.contains("outside") && row.querySelector("td.live").textContent === "20000 — above the range 0 to 16383";
  });
  await page.$eval(slider, (e) => { e.value = "0"; e.dispatchEvent(new Event("change")); });
  await page.waitForFunction(() => !document.querySelector('tr[data-key="THROTTLE_LEVER_POSITION"]').classList.contains("outside"));
  await page.$eval("#search", (field) => { field.value = ""; field.dispatchEvent(new Event("input")); });

  // It floats over the panel, and its close button closes it.
  const fuelBox = await page.$eval(fuelSelector, (canvas) => getComputedStyle(canvas.closest(".window")).position);
  assert.equal(fuelBox, "absolute", "a pop-up window floats over the panel");
  await page.$eval(fuelSelector, (canvas) => canvas.closest(".window").querySelector("button.close").click());
  await page.waitForFunction((selector) => document.querySelector(selector).closest(".window").classList.contains("hidden"), {}, fuelSelector);
  await page.waitForFunction(() => document.getElementById("log").textContent.includes("window close 40 by the user"));

  await page.click("#pause");  // running again, as a user finds it
  await page.waitForFunction(() => document.getElementById("pause").textContent === "Pause");

  // With the clock running a click shows by itself, and the status line says how soon. The page times
  // a click whose pixels come within a second; on a machine too busy for that (the page test runs
  // beside the sanitizers and Wine), the click still shows, and the next one is timed.
  for (let clicks = 1; ; ++clicks) {
    const activeRunning = await active();
    await page.evaluate(() => { window.lastClickTimes = null; });  // this click's time, not an earlier one's
    await page.mouse.click(button.x, button.y);
    await untilChanged(25, 30, 80, 25, activeRunning);
    const timed = await page.waitForFunction(() => window.lastClickTimes !== null &&
                                                   /last click shown in \d+ ms/.test(document.getElementById("status").textContent),
                                             { timeout: 2000 }).then(() => true, () => false);
    if (timed) break;
    assert.ok(clicks < 5, `none of ${clicks} clicks, each shown, was timed by the status line`);
  }

  // A held knob turns the standby readout; the page shows what is held until the button is let go.
  const standbyBeforeHold = await standby();
  const knob = await onPage(radio, 110 + 25, 60 + 10);
  await page.mouse.move(knob.x, knob.y);
  await page.mouse.down();
  await page.waitForFunction(() => document.getElementById("held").style.display !== "none");
  // Past the repeat delay, but not long: the whole megahertz wrap around after 19 steps, and a hold
  // of that many would show no change.
  await new Promise((resolve) => setTimeout(resolve, 900));
  await page.mouse.up();
  await page.waitForFunction(() => document.getElementById("held").style.display === "none");
  assert.ok(/COM1_WHOLE_MHZ_UP/.test(await page.$eval("#log", (log) => log.textContent)), "the held knob sent its key events");
  await untilChanged(110, 30, 80, 25, standbyBeforeHold);  // the held knob turned the standby readout
  console.log("status line:", await page.$eval("#status", (e) => e.textContent));

  // No horizontal scroll bar on the usual screens.
  for (const [width, height] of [[1366, 768], [1920, 1080]]) {
    await page.setViewport({ width, height });
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
    assert.ok(overflow <= 0, `no horizontal overflow at ${width} × ${height} (${overflow} px)`);
  }
  await page.setViewport({ width: 1560, height: 1000 });
  await page.screenshot({ path: env("SCREENSHOT") });
  console.log(`the page passed; screenshot in ${env("SCREENSHOT")}`);
} catch (error) {
  // What the page showed when it failed.
  const page = await lastPage();
  if (!page) throw error;
  console.error("page error line:", await page.$eval("#error", (e) => e.textContent).catch(() => "?"));
  console.error("log tail:", await page.$eval("#log", (e) => e.textContent.slice(-600)).catch(() => "?"));
  await page.screenshot({ path: env("SCREENSHOT") }).catch(() => {});
  throw error;
} finally {
  await closeBrowser();
  bench.kill();
}
