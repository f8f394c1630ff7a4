"use strict";
// The page's stream, read and painted off the page's main thread: the windows' pictures reach the
// screen however busy the page is with its lists and inspector.
//
// The stream is a WebSocket. A text message is a JSON text, handed to the page as it is; a binary
// message is a window's changed rectangles: the lengths of its JSON text and of its pixels, four
// bytes each little-endian, then the two. Each window's canvas is handed over by the page
// (transferControlToOffscreen); until it is, the window is painted on a canvas of the worker's own,
// copied over when the page's arrives, as an old canvas is onto the one that replaces it.
//
// From the page: {kind: "connect", address}, {kind: "canvas", section, canvas}, {kind: "send", text}, {kind: "press", at, section, box},
// {kind: "read", id, section, x, y, width, height}, {kind: "watch", id, section, x, y, width, height}.
// To the page: {kind: "message", message}, {kind: "closed", reason}, {kind: "painted", section, version,
// width, height}, {kind: "clickShown", shownAt, times}, {kind: "read", id, pixels} and {kind: "watched", id, shownAt}.
// Times are the epoch's milliseconds (the page's and the worker's clocks start at different moments).

const windows = new Map();  // section -> {canvas, context}
const now = () => performance.timeOrigin + performance.now();
// A click is measured until its pixels show, or for kClickSeen ms: what changes later is not its doing.
const kClickSeen = 1000;
let click = null;     // {at, section, box, drawnUntil}
let watches = [];     // {id, section, rectangle, before}
let socket = null;

function windowOf(section, width, height) {
  let entry = windows.get(section);
  if (!entry) {
    const canvas = new OffscreenCanvas(width, height);
    entry = { canvas, context: canvas.getContext("2d") };
    windows.set(section, entry);
  }
  if (entry.canvas.width !== width || entry.canvas.height !== height) {
    entry.canvas.width = width;
    entry.canvas.height = height;
  }
  return entry;
}

function read(entry, { x, y, width, height }) {
  return entry.context.getImageData(x, y, width, height).data;
}

const overlaps = (box, x, y, width, height) =>
  x < box.x + box.width && y < box.y + box.height && x + width > box.x && y + height > box.y;

function paint(message, bytes) {
  const entry = windowOf(message.window, message.width, message.height);
  const arrived = now();
  if (click !== null && arrived - click.at > kClickSeen) click = null;
  // The click's pictures: the one the bench marks, and the others of the same drawing just after it.
  if (message.click && click !== null) click.drawnUntil = arrived + 50;
  const clickDrawing = click !== null && click.drawnUntil !== null && arrived <= click.drawnUntil;
  const inClickBox = (x, y, width, height) => click !== null && click.box !== null && click.section === message.window &&
    overlaps(click.box, x, y, width, height);
  const watched = watches.filter((watch) => watch.section === message.window);
  let offset = 0, clickChanged = false;
  for (const [x, y, width, height] of message.rectangles) {
    const length = width * height * 4;
    const fresh = new Uint8ClampedArray(bytes.buffer, bytes.byteOffset + offset, length);
    if (!clickChanged && (clickDrawing || inClickBox(x, y, width, height))) {
      clickChanged = !sameBytes(read(entry, { x, y, width, height }), fresh);
    }
    entry.context.putImageData(new ImageData(fresh, width, height), x, y);
    offset += length;
  }
  const shownWatches = watched.filter((watch) => !sameBytes(read(entry, watch.rectangle), watch.before));
  postMessage({ kind: "painted", section: message.window, version: message.version, width: message.width, height: message.height });
  if (!clickChanged && shownWatches.length === 0) return;
  const times = clickChanged ? { ...(message.click || {}), arrived: arrived - click.at } : null;
  if (clickChanged) click = null;
  watches = watches.filter((watch) => !shownWatches.includes(watch));
  // Shown: the frame after the paint is the first to hold it.
  requestAnimationFrame(() => {
    const shownAt = now();
    if (times !== null) postMessage({ kind: "clickShown", shownAt, times });
    for (const watch of shownWatches) postMessage({ kind: "watched", id: watch.id, shownAt });
  });
}

function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}

function connect(address) {
  socket = new WebSocket(address);
  socket.binaryType = "arraybuffer";
  const decoder = new TextDecoder();
  socket.onmessage = (event) => {
    if (typeof event.data === "string") {
      postMessage({ kind: "message", message: JSON.parse(event.data) });
      return;
    }
    const lengths = new DataView(event.data, 0, 8);
    const [jsonLength, bytesLength] = [lengths.getUint32(0, true), lengths.getUint32(4, true)];
    paint(JSON.parse(decoder.decode(new Uint8Array(event.data, 8, jsonLength))), new Uint8Array(event.data, 8 + jsonLength, bytesLength));
  };
  socket.onclose = (event) => {
    socket = null;
    postMessage({ kind: "closed", reason: event.reason });
    setTimeout(() => connect(address), 1000);
  };
}

onmessage = ({ data }) => {
  if (data.kind === "connect") connect(data.address);
  else if (data.kind === "send") { if (socket !== null && socket.readyState === WebSocket.OPEN) socket.send(data.text); }
  else if (data.kind === "canvas") {
    // The page's canvas for a window (a new one after each layout): what the window shows so far
    // goes onto it.
    const previous = windows.get(data.section);
    const context = data.canvas.getContext("2d");
    if (previous) {
      data.canvas.width = previous.canvas.width;
      data.canvas.height = previous.canvas.height;
      context.drawImage(previous.canvas, 0, 0);
    }
    windows.set(data.section, { canvas: data.canvas, context });
  } else if (data.kind === "press") {
    click = { at: data.at, section: data.section, box: data.box, drawnUntil: null };
  } else if (data.kind === "read") {
    const entry = windows.get(data.section);
    postMessage({ kind: "read", id: data.id, pixels: entry ? read(entry, data) : null });
  } else if (data.kind === "watch") {
    const entry = windows.get(data.section);
    const rectangle = { x: data.x, y: data.y, width: data.width, height: data.height };
    if (entry) watches.push({ id: data.id, section: data.section, rectangle, before: read(entry, rectangle) });
  }
};
