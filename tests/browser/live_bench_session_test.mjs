// The live bench as a person uses it, in headless Chromium: an ordinary click (0.12 s) on a knob that
// repeats turns it one step and a hold of 1.5 s runs it; a module rebuilt with `cp` is loaded with
// the session replayed, so that a value set in the inspector and a window opened stay; a rebuild
// that cannot be loaded shows a banner naming the user's file until one loads.
//
// Environment: GAUGEHOST, PANEL_CONFIG, CHROMIUM; GAUGE_MODULE_PATH, of which the test runs a copy
// of its own, since it rewrites a module file.
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { env, startBench, openPage, closeBrowser, gaugePoint, pressFor, personsClick, keyCount } from "./live_bench.mjs";

const modules = mkdtempSync(join(tmpdir(), "live-bench-session-"));
cpSync(env("GAUGE_MODULE_PATH"), modules, { recursive: true });
const { bench, url } = await startBench({ GAUGE_MODULE_PATH: modules });
const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

try {
  const page = await openPage(url, { width: 1366, height: 768 });
  const state = await page.evaluate(async () => (await fetch("/api/state")).json());
  const radio = state.windows.find((w) => w.section === "Window00").gauges.find((g) => g.name === "VeskarZ3VRadios!RadioCom1Nav1Z3V");
  const lastLog = async () => {
    const log = (await page.evaluate(async () => (await fetch("/api/state")).json())).log;
    return log.length ? log[log.length - 1].id : 0;
  };
  // The key events of COM1's whole-megahertz knob sent after the log entry `after`, once the clock has run on.
  const knobEvents = async (after) => {
    await sleep(600);
    const log = (await page.evaluate(async (after) => (await fetch("/api/state?log=" + after)).json(), after)).log;
    return keyCount(log, "COM1_WHOLE_MHZ_UP");
  };
  // The knob pressed for `milliseconds`: how long the page saw it held, and the steps it turned.
  const press = async (milliseconds) => {
    const after = await lastLog();
    // Where the knob is now: the status line may have moved the panel since.
    const held = await pressFor(page, await gaugePoint(page, radio, 110 + 25, 60 + 10), milliseconds);
    return { held, steps: await knobEvents(after) };
  };
  const click = await personsClick(press);
  assert.equal(click.steps, 1, `a click of ${Math.round(click.held)} ms on the knob is one step`);
  const { steps: held } = await press(1500);
  assert.ok(held >= 10, `a hold of 1.5 s runs the knob: ${held} steps`);

  // The inspector's airspeed and the fuel selector's window, set up before the rebuild.
  await page.type("#search", "INDICATED_AIRSPEED");
  const airspeed = 'input[data-name="INDICATED_AIRSPEED"]';
  await page.waitForSelector(airspeed, { visible: true });
  await page.click(airspeed);
  await page.$eval(airspeed, (field) => { field.value = ""; });
  await page.type(airspeed, "123");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.getElementById("log").textContent.includes("set INDICATED_AIRSPEED 123"));
  const fuel = state.windows.find((w) => w.ident === "40");
  const fuelHidden = () => page.$eval(`#window-${fuel.section}`, (canvas) => canvas.closest(".window").classList.contains("hidden"));
  await page.click("#windows summary");  // the windows menu
  await page.click(`#toggle-${fuel.section}`);
  await page.waitForFunction(() => document.getElementById("log").textContent.includes("window open 40 by the user"));
  assert.ok(!(await fuelHidden()), "the window opened");

  // `cp` of a rebuilt module over the loaded one.
  const file = join(modules, "VeskarZ3V5.so");
  const good = readFileSync(file);
  const rebuilt = join(tmpdir(), `VeskarZ3V5-${process.pid}.rebuilt`);
  writeFileSync(rebuilt, good);
  cpSync(rebuilt, file);
  await page.waitForFunction(() => document.getElementById("log").textContent.includes("the session replayed on the new modules"));
  await page.waitForFunction((airspeed) => document.querySelector(airspeed).value === "123", {}, airspeed);
  assert.ok(!(await fuelHidden()), "the opened window stays open after the reload");
  assert.ok(await page.$eval("#reload-failure", (banner) => banner.style.display === "none"), "no banner after a good reload");

  // A rebuild that cannot be loaded: the banner names the user's file, until a good one loads.
  writeFileSync(rebuilt, "not a module");
  cpSync(rebuilt, file);
  await page.waitForFunction(() => document.getElementById("reload-failure").style.display === "block");
  const banner = await page.$eval("#reload-failure", (element) => element.textContent);
  assert.match(banner, /VeskarZ3V5\.so/);
  assert.ok(!banner.includes(tmpdir() + "/gaugehost-serve"), `the user's file, not the bench's copy: ${banner}`);
  writeFileSync(rebuilt, good);
  cpSync(rebuilt, file);
  await page.waitForFunction(() => document.getElementById("reload-failure").style.display === "none");
  assert.ok(!(await fuelHidden()), "the session came through the failed reload too");
  rmSync(rebuilt);
  console.log("the live bench's session passed");
} finally {
  await closeBrowser();
  bench.kill();
  rmSync(modules, { recursive: true, force: true });
}
