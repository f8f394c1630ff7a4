// How fast the live bench is in headless Chromium, set against its goals: a click on the COM
// transfer button, from the press until the frame in which the canvas shows the swap, new pictures a second while a knob is held at
// x1, and the clock's cycles a second at x64 with the page open. Run by `make bench`; the same
// environment as the page test.
import { startBench, openPage, closeBrowser, gaugePoint, watchPixels } from "./live_bench.mjs";

const clicks = 12;
const { bench, url } = await startBench();
const goals = [];  // met or not, printed as the benchmarks print theirs
const goal = (what, measured, target, unit, atMost) => {
  const met = atMost ? measured <= target : measured >= target;
  goals.push(met);
  console.log(`${what.padEnd(46)} ${measured.toFixed(1).padStart(8)} ${unit.padEnd(10)} goal ${atMost ? "<=" : ">="} ${target} ${met ? "met" : "MISSED"}`);
};

try {
  const page = await openPage(url, { width: 1920, height: 1080 });
  const state = await page.evaluate(async () => (await fetch("/api/state")).json());
  const main = state.windows.find((w) => w.section === "Window00");
  const radio = main.gauges.find((g) => g.name === "VeskarZ3VRadios!RadioCom1Nav1Z3V");
  await new Promise((resolve) => setTimeout(resolve, 1500));  // the start-up window sequence settles

  // Click to pixels: the COM transfer button, the active readout watched on the canvas.
  const button = await gaugePoint(page, radio, 84 + 16, 75 + 12);
  const times = [], breakdowns = [];
  for (let i = 0; i < clicks; ++i) {
    await watchPixels(page, radio, 25, 30, 80, 25);
    // From the press as the page received it (the event's own time stamp) to the frame that shows
    // the swap: what the person clicking feels, without the driver's own round trips.
    await page.evaluate(() => {
      window.lastClickTimes = null;
      window.pressed = new Promise((resolve) => addEventListener("mousedown", (event) => resolve(event.timeStamp), { capture: true, once: true }));
    });
    await page.mouse.click(button.x, button.y, { delay: 100 });  // as people click: press, a tenth of a second, release
    times.push(await page.evaluate(async () => (await window.pixelsChanged) - (await window.pressed)));
    breakdowns.push(await page.evaluate(() => window.lastClickTimes));
    await new Promise((resolve) => setTimeout(resolve, 300 + 37 * i));  // clicks at no fixed phase of the clock
  }
  // Where a click's time goes, each step's median: the session's times run from when it heard the
  // release, the page's from the press; the difference is the page's press and release reaching it.
  const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const steps = [["heard → cycle run", "cycled"], ["heard → drawn", "drawn"], ["heard → composed for the page", "composed"],
                 ["press → message arrived at the page", "arrived"], ["press → painted", "painted"]];
  console.log("where a click's time goes (median of " + clicks + ", ms):");
  for (const [what, key] of steps) {
    const values = breakdowns.filter((b) => b && typeof b[key] === "number").map((b) => b[key]);
    if (values.length) console.log("  " + what.padEnd(40) + median(values).toFixed(1).padStart(8));
  }
  times.sort((a, b) => a - b);
  goal("click to pixels, median of " + clicks, times[Math.floor(clicks / 2)], 20, "ms", true);
  goal("click to pixels, worst of " + clicks, times[clicks - 1], 50, "ms", true);

  // New pictures a second with the COM whole-megahertz knob held at x1.
  const knob = await gaugePoint(page, radio, 110 + 25, 60 + 10);
  await page.evaluate(() => {
    const canvas = document.getElementById("window-Window00");
    window.pictureCount = 0;
    let last = canvas.dataset.version;
    const look = () => { if (canvas.dataset.version !== last) { last = canvas.dataset.version; ++window.pictureCount; } requestAnimationFrame(look); };
    requestAnimationFrame(look);
  });
  await page.mouse.move(knob.x, knob.y);
  await page.mouse.down();
  await new Promise((resolve) => setTimeout(resolve, 1000));
  // The clock's cycles over a while, as a share of 18 a second times the speed.
  const tick = () => page.evaluate(async () => (await (await fetch("/api/state?log=999999999")).json()).tick);
  const clockRate = async (speed, seconds) => {
    const [tick0, time0] = [await tick(), Date.now()];
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    const [tick1, time1] = [await tick(), Date.now()];
    return 100 * (tick1 - tick0) / ((time1 - time0) / 1000 * 18 * speed);
  };
  const countStart = await page.evaluate(() => window.pictureCount);
  const heldRate = await clockRate(1, 4);
  const pictures = (await page.evaluate(() => window.pictureCount) - countStart) / 4;
  await page.mouse.up();
  goal("new pictures a second, a knob held at x1", pictures, 17, "/s", false);
  goal("the clock's rate at x1, knob held, page open", heldRate, 95, "%", false);

  // The clock at x64 with the page open.
  const control = (params) => page.evaluate(async (params) => (await fetch("/api/control?" + new URLSearchParams(params), { method: "POST" })).ok, params);
  await control({ action: "speed", speed: 64 });
  await new Promise((resolve) => setTimeout(resolve, 1000));
  goal("the clock's rate at x64, page open", await clockRate(64, 5), 95, "%", false);
  console.log("click times (ms): " + times.map((t) => t.toFixed(0)).join(" "));
} finally {
  await closeBrowser();
  bench.kill();
}
console.log(goals.every(Boolean) ? "every goal met" : "goals missed: see above");
