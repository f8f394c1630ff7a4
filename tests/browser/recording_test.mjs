// The live bench's record button in headless Chromium, at 1366 × 768 and 1920 × 1080: on a bench
// that has run nothing yet it says why in red and offers no file; after the gear lever is clicked
// as a person clicks it, it offers an animated WebP named after the main panel whose frames last
// as long as the session's cycles, with the click's ring in the frame of the cycle after the click
// and not before it. Takes the page's screenshots with the control showing.
//
// Environment: GAUGEHOST, PANEL_CONFIG, CHROMIUM, GAUGE_MODULE_PATH as for every bench test;
// SCREENSHOT_PREFIX, the PNGs to write (<prefix>-1366.png, <prefix>-1920.png).
import assert from "node:assert/strict";
import { env, startBench, openPage, closeBrowser, gaugePoint } from "./live_bench.mjs";

const { bench, url } = await startBench();

// The download as the page offers it: the blob its link points to, decoded by Chromium.
async function catchRecording(page) {
  await page.evaluate(() => {
    window.recorded = new Promise((resolve) => {
      const made = new Map(), objectUrl = URL.createObjectURL;
      URL.createObjectURL = (blob) => { const url = objectUrl(blob); made.set(url, blob); return url; };
      HTMLAnchorElement.prototype.click = function () { if (this.id === "timeline-recording") resolve({ blob: made.get(this.href), name: this.download }); };
    });
  });
}

try {
  const page = await openPage(url, { width: 1366, height: 768 });
  page.setDefaultTimeout(30000);
  const post = (path) => page.evaluate(async (path) => (await fetch(path, { method: "POST" })).ok, path);

  // Paused and started afresh, the session has run no cycle: the button says so, not in green.
  await post("/api/control?action=pause");
  await post("/api/control?action=afresh");
  await catchRecording(page);
  await page.click("#timeline-record");
  await page.waitForFunction(() => document.getElementById("record-said").textContent !== "");
  const refusal = await page.$eval("#record-said", (said) => ({ text: said.textContent, colour: getComputedStyle(said).color }));
  assert.match(refusal.text, /no update cycle/);
  assert.equal(refusal.colour, "rgb(255, 136, 136)");
  assert.equal(await page.evaluate(() => Promise.race([window.recorded, new Promise((r) => setTimeout(() => r(null), 300))])), null,
               "no file is offered");

  // Three cycles, the gear lever clicked (pressed and let go 0.1 s apart), twenty cycles.
  const state = await page.evaluate(async () => (await fetch("/api/state")).json());
  const gear = state.windows.find((w) => w.section === "Window00").gauges.find((g) => g.name === "VeskarZ3V5!GearPos");
  await post("/api/control?action=step&cycles=3");
  const lever = await gaugePoint(page, gear, 367, 100);
  await page.mouse.move(lever.x, lever.y);
  await page.mouse.down();
  await new Promise((resolve) => setTimeout(resolve, 100));
  await page.mouse.up();
  // The press and release go over the page's stream, the step by a request of its own: the step
  // waits until the bench has recorded the click whole, as a person's next click would come long after.
  await page.waitForFunction(async () => /^(?:click GearPos|release)/m.test(await (await fetch("/api/scenario")).text()) &&
                                          !(await (await fetch("/api/state")).json()).held);
  await post("/api/control?action=step&cycles=20");
  const scenario = await page.evaluate(async () => (await fetch("/api/scenario")).text());
  const cycles = [...scenario.matchAll(/^(?:cycle|hold) (\d+)/gm)].map((m) => Number(m[1]));
  const clickedAfter = cycles[0];
  const total = cycles.reduce((a, b) => a + b, 0);
  assert.equal(total, 23, scenario);

  await catchRecording(page);
  await page.click("#record-captions");
  await page.click("#timeline-record");
  const recording = await page.evaluate(async () => {
    const { blob, name } = await window.recorded;
    const decoder = new ImageDecoder({ data: blob.stream(), type: blob.type });
    await decoder.tracks.ready;
    await decoder.completed;
    const frames = [];
    for (let i = 0; i < decoder.tracks.selectedTrack.frameCount; ++i) {
      const { image } = await decoder.decode({ frameIndex: i });
      const canvas = new OffscreenCanvas(image.displayWidth, image.displayHeight);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      frames.push({ start: image.timestamp / 1000, duration: image.duration / 1000, width: image.displayWidth,
                    height: image.displayHeight, pixels: Array.from(context.getImageData(0, 0, canvas.width, canvas.height).data) });
    }
    return { type: blob.type, name, frames, said: document.getElementById("record-said").textContent };
  });
  assert.equal(recording.type, "image/webp");
  assert.match(recording.name, /^veskar-main-panel-\d{8}-\d{6}\.webp$/);
  assert.match(recording.said, /23 cycles/);
  const main = state.windows.find((w) => w.section === "Window00");
  assert.equal(recording.frames[0].width, main.width);
  assert.ok(recording.frames[0].height > main.height, "the captions' band lies under the panel");
  assert.ok(recording.frames.length > 2 && recording.frames.length <= total, `frames: ${recording.frames.length}`);
  const last = recording.frames.at(-1);
  assert.ok(Math.abs(last.start + last.duration - total * 1000 / 18) < 2, "the frames last as long as the cycles");
  // The ring on the click's point (its right edge, 9 pixels out), in the frame showing the cycle after it.
  const [, gx, gy] = /^(?:click|press) GearPos\S* (\d+) (\d+)/m.exec(scenario).map(Number);
  const windowPoint = { x: Math.floor(gear.x + (gx + 0.5) * gear.width / gear.gaugeWidth + 9), y: Math.floor(gear.y + (gy + 0.5) * gear.height / gear.gaugeHeight) };
  const atCycle = (cycle) => recording.frames.find((f) => f.start + f.duration > (cycle + 0.5) * 1000 / 18);
  const isMark = (frame) => {
    const at = (windowPoint.y * frame.width + windowPoint.x) * 4;
    return frame.pixels[at] > 200 && frame.pixels[at + 1] < 140;
  };
  assert.ok(isMark(atCycle(clickedAfter)), "the ring where the click landed");
  assert.ok(!isMark(atCycle(clickedAfter - 1)), "no ring before the click");
  assert.ok(!isMark(atCycle(total - 1)), "the ring gone by the end");

  // The control as a person sees it, at both sizes.
  for (const [width, height] of [[1366, 768], [1920, 1080]]) {
    await page.setViewport({ width, height });
    await page.screenshot({ path: `${env("SCREENSHOT_PREFIX")}-${width}.png` });
    for (const id of ["timeline-record", "record-what", "record-captions", "record-scale", "record-said"]) {
      const box = await (await page.$("#" + id)).boundingBox();
      assert.ok(box && box.x >= 0 && box.x + box.width <= width && box.y >= 0 && box.y + box.height <= height, `${id} is on the screen at ${width}`);
    }
  }
  // With the gear on the gauge bench, the gauge alone is offered and recorded at its own size.
  await page.evaluate((alias) => openGauge(alias), gear.alias);
  await page.waitForFunction(() => !document.getElementById("gauge-bench").hidden);
  await page.focus("#record-what");
  await page.select("#record-what", "gauge:" + gear.alias);
  await catchRecording(page);
  await page.click("#timeline-record");
  const alone = await page.evaluate(async () => {
    const { blob, name } = await window.recorded;
    const decoder = new ImageDecoder({ data: blob.stream(), type: blob.type });
    await decoder.tracks.ready;
    const { image } = await decoder.decode({ frameIndex: 0 });
    return { name, width: image.displayWidth, height: image.displayHeight };
  });
  assert.match(alone.name, /^veskar-gearpos-\d{8}-\d{6}\.webp$/);
  assert.equal(alone.width, gear.gaugeWidth);
  assert.ok(alone.height > gear.gaugeHeight, "the gauge, with the captions' band under it");
  console.log(`recording_test: refused with nothing run; ${recording.frames.length} frames of ${total} cycles, the click marked: passed`);
} finally {
  await closeBrowser();
  bench.kill();
}
