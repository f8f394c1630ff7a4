"use strict";
// A picture diff: the expected picture, the drawing and their difference side by side, at a zoom
// of 1 to 8 (pixel-exact), with a flip that shows expected and actual in turn in one place so that
// a change of a few pixels jumps out. The differing pixels are marked in the diff (red, their
// bounding box outlined in yellow). Used by the live bench's timeline and by `gaugehost run --html`'s
// report: `pictureDiff(container, {expected, actual, diff}, onAccept)` fills the container.
function pictureDiff(container, sources, options = {}) {
  container.textContent = "";
  container.classList.add("picture-diff");
  const bar = document.createElement("div");
  bar.className = "diff-bar";
  const zoom = document.createElement("select");
  zoom.title = "zoom";
  zoom.add(new Option("fit", "fit"));
  for (const factor of [1, 2, 4, 8]) zoom.add(new Option(factor + "\u00d7", String(factor)));
  zoom.value = String(options.zoom || "fit");
  const flip = document.createElement("button");
  flip.type = "button";
  flip.className = "flip";
  flip.textContent = "Flip";
  flip.title = "show expected and actual in turn in one place";
  bar.append("Zoom ", zoom, " ", flip);
  if (options.accept) {
    const accept = document.createElement("button");
    accept.type = "button";
    accept.className = "accept";
    accept.textContent = "Accept";
    accept.title = "write the drawing over the expected picture";
    accept.addEventListener("click", () => options.accept());
    bar.append(" ", accept);
  }
  const said = document.createElement("span");
  said.className = "diff-said";
  bar.append(" ", said);
  const row = document.createElement("div");
  row.className = "diff-row";
  const figures = {};
  for (const [which, title] of [["expected", "expected"], ["actual", "actual"], ["diff", "difference"]]) {
    const figure = document.createElement("figure");
    const caption = document.createElement("figcaption");
    caption.textContent = title;
    const image = document.createElement("img");
    image.alt = title;
    image.src = sources[which];
    image.dataset.which = which;
    image.addEventListener("load", () => sizeOf(image));
    figure.append(caption, image);
    row.append(figure);
    figures[which] = { figure, caption, image };
  }
  container.append(bar, row);

  // "fit": the three side by side within the view, smaller only (not pixel-exact); else 1× to 8×.
  const fitting = () => {
    const images = Object.values(figures).map(({ image }) => image);
    const width = images.reduce((sum, image) => sum + image.naturalWidth, 0);
    const height = Math.max(...images.map((image) => image.naturalHeight));
    const room = row.getBoundingClientRect();
    return Math.min(1, (room.width - 40) / Math.max(width, 1), (window.innerHeight - room.top - 40) / Math.max(height, 1));
  };
  const sizeOf = (image) => {
    if (!image.naturalWidth) return;
    const factor = zoom.value === "fit" ? fitting() : Number(zoom.value);
    image.style.width = image.naturalWidth * factor + "px";
    image.style.height = image.naturalHeight * factor + "px";
  };
  zoom.addEventListener("change", () => Object.values(figures).forEach(({ image }) => sizeOf(image)));
  // The flip: the expected figure shows the drawing and back, twice a second, until flipped again.
  let flipping = null;
  const showing = (which) => {
    figures.expected.image.src = sources[which];
    figures.expected.caption.textContent = which === "expected" ? "expected (flipping)" : "actual (flipping)";
    figures.expected.image.dataset.which = which;
  };
  flip.addEventListener("click", () => {
    if (flipping) {
      clearInterval(flipping);
      flipping = null;
      figures.expected.image.src = sources.expected;
      figures.expected.image.dataset.which = "expected";
      figures.expected.caption.textContent = "expected";
      flip.classList.remove("on");
      return;
    }
    flip.classList.add("on");
    showing("actual");
    flipping = setInterval(() => showing(figures.expected.image.dataset.which === "expected" ? "actual" : "expected"), 500);
  });
  // What the diff is about, or what came of accepting it: a failure's message in the failure's colour.
  return { say: (text, failed = false) => { said.textContent = text; said.classList.toggle("failed", failed); } };
}
