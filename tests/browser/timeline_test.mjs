// The live bench's timeline in headless Chromium, at 1366 × 768: a scenario loaded from the list,
// run to its end and scrubbed back to an earlier step shows the earlier picture again; a failing
// picture's diff opens with zoom and flip and is accepted into a temporary copy of tests/pictures
// (never the real folder), after which the step holds; the record button yields an animated
// picture that Chromium decodes frame by frame. Takes the picture diff's screenshot README shows.
//
// Environment: GAUGEHOST, PANEL_CONFIG, CHROMIUM, GAUGE_MODULE_PATH as for every bench test;
// PICTURES (tests/pictures), SCENARIOS (tests/scenarios); DIFF_SCREENSHOT, the PNG to write.
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, copyFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { env, startBench, openPage, closeBrowser } from "./live_bench.mjs";

// A copy of the pictures in which GearPos-up.png shows the gear in transit: its check fails.
const copy = mkdtempSync(join(tmpdir(), "timeline-test-"));
const pictures = join(copy, "pictures");
cpSync(env("PICTURES"), pictures, { recursive: true });
const golden = join(pictures, "VeskarZ3V5", "GearPos-up.png");
copyFileSync(join(pictures, "VeskarZ3V5", "GearPos-in-transit.png"), golden);
const realGolden = join(env("PICTURES"), "VeskarZ3V5", "GearPos-up.png");
const realBefore = readFileSync(realGolden);

const { bench, url } = await startBench({}, ["--scenarios", pictures, "--scenarios", env("SCENARIOS")]);

try {
  const page = await openPage(url, { width: 1366, height: 768 });

  const state = await page.evaluate(async () => (await fetch("/api/state")).json());
  const gear = state.windows.find((w) => w.section === "Window00").gauges.find((g) => g.name === "VeskarZ3V5!GearPos");
  // A digest of the main window's pixels in the gear panel's box, as painted now.
  const gearDigest = () => page.evaluate(async (placed) => {
    const data = await window.benchPixels("Window00", placed.x, placed.y, placed.width, placed.height);
    let hash = 2166136261;
    for (const byte of data) hash = Math.imul(hash ^ byte, 16777619) >>> 0;
    return hash.toString(16);
  }, gear);
  // The digest once the picture has held still for a while: the stream paints what the bench drew
  // a moment after it drew it.
  const settledGear = async () => {
    let last = await gearDigest();
    for (let still = 0; still < 4;) {
      await new Promise((resolve) => setTimeout(resolve, 150));
      const now = await gearDigest();
      still = now === last ? still + 1 : 0;
      last = now;
    }
    return last;
  };
  // Until the gear panel shows `digest`; the digest it shows at the end.
  const gearShows = async (digest) => {
    await page.waitForFunction(async (placed, digest) => {
      const data = await window.benchPixels("Window00", placed.x, placed.y, placed.width, placed.height);
      let hash = 2166136261;
      for (const byte of data) hash = Math.imul(hash ^ byte, 16777619) >>> 0;
      return hash.toString(16) === digest;
    }, { timeout: 10000 }, gear, digest).catch(() => {});
    return gearDigest();
  };
  const at = () => page.$eval("#timeline", (box) => Number(box.dataset.at));
  const seekTo = async (step) => {
    await page.evaluate((step) => window.benchTimeline.seek(step), step);
    await page.waitForFunction((step) => Number(document.getElementById("timeline").dataset.at) === step, {}, step);
  };

  // The scenario from the list: its steps become the track, none run yet.
  await page.select("#timeline-scenarios", "pictures/landing_gear.scn");
  await page.click("#timeline-load");
  await page.waitForSelector("#timeline.open");
  const steps = await page.$$eval("#timeline-track span", (marks) => marks.length);
  assert.equal(steps, 14, "a mark a step of landing_gear.scn");
  assert.equal(await at(), 0);

  // Step by step with the button to the first cycle: the gear is down.
  for (let i = 1; i <= 5; ++i) {
    await page.click("#timeline-forward");
    await page.waitForFunction((i) => Number(document.getElementById("timeline").dataset.at) === i, {}, i);
  }
  const down = await settledGear();
  // Played to its end: the gear has come up, and each expectation says held or failed.
  await page.click("#timeline-play");
  await page.waitForFunction(() => Number(document.getElementById("timeline").dataset.at) === 14);
  const up = await settledGear();
  assert.notEqual(up, down, "the gear panel shows the gear up at the end");
  const outcomes = await page.$$eval("#timeline-track span", (marks) => marks.map((mark) => mark.className.split(" ")[0]));
  assert.deepEqual(outcomes.filter((kind) => kind === "held" || kind === "failed"),
                   ["held", "held", "held", "held", "failed", "held"], "only GearPos-up.png, made wrong, fails");

  // Scrubbed back with the slider to step 5: the modules start afresh and the earlier picture
  // comes back, pixel for pixel; on to the end again, the later one.
  await page.$eval("#timeline-scrub", (scrub) => { scrub.value = "5"; scrub.dispatchEvent(new Event("input")); });
  await page.waitForFunction(() => Number(document.getElementById("timeline").dataset.at) === 5);
  assert.equal(await gearShows(down), down, "scrubbed back, the panel shows the earlier moment");
  await seekTo(14);
  assert.equal(await gearShows(up), up, "and forward again, the later one");

  // The failing picture's diff: expected, actual and difference, zoomed, flipped.
  const failed = outcomes.indexOf("failed");
  await page.click(`#timeline-steps li:nth-child(${failed + 1}) button`);
  await page.waitForFunction(() => [...document.querySelectorAll("#timeline-diff img")].every((image) => image.complete && image.naturalWidth > 0)
    && document.querySelectorAll("#timeline-diff img").length === 3);
  await page.select("#timeline-diff select", "4");
  const sizes = await page.$$eval("#timeline-diff img", (images) => images.map((image) => [image.naturalWidth, image.getBoundingClientRect().width]));
  for (const [natural, shown] of sizes) assert.equal(shown, natural * 4, "4× zoom, pixel-exact");
  await page.select("#timeline-diff select", "fit");
  await page.click("#timeline-diff .flip");  // the flip
  await page.waitForFunction(() => document.querySelector("#timeline-diff img").dataset.which === "actual");
  await page.waitForFunction(() => document.querySelector("#timeline-diff img").dataset.which === "expected");
  await page.click("#timeline-diff .flip");  // flipping stops
  if (process.env.DIFF_SCREENSHOT) await page.screenshot({ path: process.env.DIFF_SCREENSHOT });

  // Accepted: the copy's picture is the drawing, the page names it, and the step holds.
  await page.click("#timeline-diff .accept");
  await page.waitForFunction(() => document.getElementById("timeline-diff").dataset.written);
  const written = await page.$eval("#timeline-diff", (holder) => holder.dataset.written);
  assert.equal(written, golden);
  assert.match(await page.$eval("#timeline-diff .diff-said", (said) => said.textContent), /accepted: wrote .*GearPos-up\.png/);
  assert.notDeepEqual(readFileSync(golden), readFileSync(join(pictures, "VeskarZ3V5", "GearPos-in-transit.png")));
  assert.equal(await page.$eval(`#timeline-track span:nth-child(${failed + 1})`, (mark) => mark.className.split(" ")[0]), "held");
  assert.deepEqual(readFileSync(realGolden), realBefore, "tests/pictures itself is untouched");

  await page.click("#timeline-diff .diff-close");
  await page.waitForFunction(() => !document.querySelector("#timeline-diff img"));

  // The record button: an animated WebP of the main window, a frame a cycle that changed the
  // picture, 18 a second; Chromium decodes every frame.
  // The download is caught as the page offers it: the blob its link points to.
  await page.evaluate(() => {
    window.recorded = new Promise((resolve) => {
      const made = new Map(), objectUrl = URL.createObjectURL;
      URL.createObjectURL = (blob) => { const url = objectUrl(blob); made.set(url, blob); return url; };
      HTMLAnchorElement.prototype.click = function () { if (this.id === "timeline-recording") resolve(made.get(this.href)); };
    });
  });
  await page.click("#timeline-record");
  const recording = await page.evaluate(async () => {
    const blob = await window.recorded;
    const decoder = new ImageDecoder({ data: blob.stream(), type: blob.type });
    await decoder.tracks.ready;
    await decoder.completed;
    const track = decoder.tracks.selectedTrack;
    const first = await decoder.decode({ frameIndex: 0 });
    const last = await decoder.decode({ frameIndex: track.frameCount - 1 });
    return { type: blob.type, frames: track.frameCount, animated: track.animated, width: first.image.displayWidth,
             height: first.image.displayHeight, lastDuration: last.image.duration };
  });
  const main = state.windows.find((w) => w.section === "Window00");
  assert.equal(recording.type, "image/webp");
  assert.ok(recording.animated && recording.frames > 2, `an animation of several frames: ${JSON.stringify(recording)}`);
  assert.deepEqual([recording.width, recording.height], [main.width, main.height]);
  console.log(`timeline_test: 14 steps scrubbed, the diff accepted into ${golden}, a recording of ${recording.frames} frames: passed`);
} finally {
  await closeBrowser();
  bench.kill();
  rmSync(copy, { recursive: true, force: true });
}
