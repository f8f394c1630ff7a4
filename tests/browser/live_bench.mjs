// What the page tests and the live bench's measurement share: the bench started on a free port, and
// its page opened in headless Chromium. Environment: GAUGEHOST (the program), PANEL_CONFIG, CHROMIUM;
// GAUGE_MODULE_PATH as for every bench test; GAUGEHOST_RUNNER, when set, runs the program (Wine for
// gaugehost.exe).
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);

export const env = (name) => {
  if (!process.env[name]) { console.error(`${name} is not set`); process.exit(1); }
  return process.env[name];
};

// The bench on a free port; its first line names the address. `environment` adds to the process's,
// `args` to its command line.
export function startBench(environment = {}, args = []) {
  const command = [env("GAUGEHOST"), "serve", env("PANEL_CONFIG"), "--port", "0", ...args];
  if (process.env.GAUGEHOST_RUNNER) command.unshift(process.env.GAUGEHOST_RUNNER);
  const bench = spawn(command[0], command.slice(1), { stdio: ["ignore", "pipe", "inherit"], env: { ...process.env, ...environment } });
  // The bench ends with the script however the script ends: a failed launch's exit, an exception
  // in a `finally`, or a signal from the test runner.
  process.on("exit", () => bench.kill());
  for (const signal of ["SIGINT", "SIGTERM"]) process.once(signal, () => { bench.kill(); process.exit(128 + (signal === "SIGINT" ? 2 : 15)); });
  return new Promise((resolve, reject) => {
    let text = "";
    bench.stdout.on("data", (chunk) => {
      text += chunk;
      const address = /http:\/\/127\.0\.0\.1:\d+\//.exec(text);
      if (address) resolve({ bench, url: address[0] });
    });
    bench.on("exit", (code) => reject(new Error(`gaugehost serve ended with ${code}`)));
  });
}

// Headless Chromium, one a test process, launched by the first page.
let browser = null;
async function launchBrowser() {
  let puppeteer;
  try {
    puppeteer = require("puppeteer-core");
  } catch {
    console.error("puppeteer-core is missing: run `npm ci` in tests/browser (tools/setup-debian.sh does)");
    process.exit(1);
  }
  return puppeteer.launch({ executablePath: env("CHROMIUM"), headless: true, args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"] });
}

// The bench's page at `url` in a tab of `size` ({ width, height }), open once the main window has
// been drawn; an error the page throws fails the test.
export async function openPage(url, size) {
  browser ??= launchBrowser();
  const page = await (await browser).newPage();
  await page.setViewport(size);
  page.setDefaultTimeout(20000);
  page.on("pageerror", (error) => { throw error; });
  await page.goto(url);
  await page.waitForFunction(() => Number(document.getElementById("window-Window00")?.dataset.version) >= 1);
  return page;
}

// The page opened last, to show what it showed when a test failed; null when none opened.
export async function lastPage() {
  const pages = browser ? await (await browser).pages() : [];
  return pages.length ? pages[pages.length - 1] : null;
}

// Chromium closed, if a page launched it.
export async function closeBrowser() {
  if (browser) await (await browser).close();
  browser = null;
}

// A gauge of the main window as the state lists it, and its background point on the page, the
// canvas's scale on the page taken into account.
export async function gaugePoint(page, placed, x, y) {
  const canvas = await page.$("#window-Window00");
  const box = await canvas.boundingBox();
  const natural = await canvas.evaluate((c) => ({ width: c.width, height: c.height }));
  const sx = box.width / natural.width, sy = box.height / natural.height;
  return { x: box.x + (placed.x + (x + 0.5) * placed.width / placed.gaugeWidth) * sx,
           y: box.y + (placed.y + (y + 0.5) * placed.height / placed.gaugeHeight) * sy };
}

// Until the canvas's pixels in the gauge's background box change: a watch in the page, started
// before the action and resolved with the page's time of the first frame that shows the change.
export function watchPixels(page, placed, x, y, width, height) {
  return page.evaluate((placed, x, y, width, height) => {
    const sx = placed.width / placed.gaugeWidth, sy = placed.height / placed.gaugeHeight;
    window.pixelsChanged = window.benchPixelsChange("Window00", Math.floor(placed.x + x * sx), Math.floor(placed.y + y * sy),
                                                    Math.ceil(width * sx), Math.ceil(height * sy));
  }, placed, x, y, width, height);
}

// A press held `milliseconds` at the point, pressed and released as a person does; resolves with
// how long the page saw the button down, by its events' own times: a loaded machine may stretch a
// press past what was asked, and a test of a click then has no click to judge.
export async function pressFor(page, point, milliseconds) {
  await page.evaluate(() => {
    window.seenPress = {};
    addEventListener("mousedown", (event) => { window.seenPress.down = event.timeStamp; }, { capture: true, once: true });
    addEventListener("mouseup", (event) => { window.seenPress.up = event.timeStamp; }, { capture: true, once: true });
  });
  await page.mouse.move(point.x, point.y);
  await page.mouse.down();
  await new Promise((resolve) => setTimeout(resolve, milliseconds));
  await page.mouse.up();
  return page.evaluate(() => window.seenPress.up - window.seenPress.down);
}

// A person's click, 0.12 s, made by `press` (milliseconds -> {held, …}, `held` the time the page saw
// the button down), made again, at most twice, while a loaded machine stretched it to 0.3 s or more.
export async function personsClick(press) {
  let click;
  for (let tries = 0; tries < 3 && !(click && click.held < 300); ++tries) click = await press(120);
  assert.ok(click.held < 300, `the page saw each click held for 0.3 s or more (${Math.round(click.held)} ms last)`);
  return click;
}

// How many key events of the log's entries start with `name`, a run "… x N" counted N times.
export const keyCount = (log, name) =>
  log.filter((entry) => entry.kind === "key" && entry.text.startsWith(name))
     .reduce((sum, entry) => sum + Number((/ x (\d+)$/.exec(entry.text) || [0, 1])[1]), 0);
