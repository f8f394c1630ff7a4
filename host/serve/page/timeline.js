"use strict";
// The timeline: a scenario (one the bench offers, a file of the user's, or the session saved) whose
// steps are played on the panel. Play, pause, step and scrub: going back runs the steps again from
// the start on the modules made anew, so every moment is the one the steps first came to, and the
// panel can be looked at and clicked from there. Each expectation shows held or failed; a failed
// picture opens its diff, which can be accepted.
(() => {
  const $$ = (id) => document.getElementById(id);
  const box = $$("timeline");
  let timeline = { name: null, scenarios: [] }, playing = null, seeking = Promise.resolve(), wanted = null;

  box.innerHTML = `
    <div class="timeline-bar">
      <select id="timeline-scenarios" title="a scenario the bench offers"></select>
      <button id="timeline-load">Load</button>
      <label class="timeline-file" title="a scenario file of yours">Open file… <input type="file" id="timeline-file" accept=".scn,text/plain"></label>
      <button id="timeline-session" title="the session since the panel was loaded, saved as a scenario and loaded back">Load this session</button>
      <span class="timeline-controls">
        <button id="timeline-start" title="before the first step (Home)">Start</button>
        <button id="timeline-back" title="one step back (,)">◀</button>
        <button id="timeline-play" title="play the steps (p)">Play</button>
        <button id="timeline-forward" title="one step on (/)">▶</button>
        <input type="range" id="timeline-scrub" min="0" max="0" value="0" title="scrub through the steps">
        <span id="timeline-where"></span>
        <button id="timeline-close" title="leave the timeline">×</button>
      </span>
    </div>
    <div id="timeline-track" class="timeline-track"></div>
    <ol id="timeline-steps" class="timeline-steps"></ol>
    <div id="timeline-diff"></div>`;
  box.querySelector(".timeline-controls").hidden = true;

  async function call(params, body) {
    const response = await fetch("/api/timeline?" + new URLSearchParams(params), { method: "POST", body });
    if (!response.ok) { showError(await response.text()); return false; }
    showError("");
    show(await response.json());
    return true;
  }

  // One move at a time, the last asked for winning: a scrub sends only where it ends up.
  function seek(at) {
    wanted = Math.max(0, at);
    seeking = seeking.then(async () => {
      if (wanted === null) return;
      const to = wanted;
      wanted = null;
      if (to !== timeline.at) await call({ action: "seek", at: to });
    });
    return seeking;
  }

  function show(next) {
    timeline = next;
    const list = $$("timeline-scenarios");
    // Filled anew when the bench offers other scenarios; a bench started without a folder says so.
    const listed = timeline.scenarios.join("\n");
    if (list.dataset.listed !== listed) {
      list.dataset.listed = listed;
      list.textContent = "";
      for (const name of timeline.scenarios) list.add(new Option(name, name));
      list.disabled = timeline.scenarios.length === 0;
      if (!timeline.scenarios.length) list.add(new Option("(started without --scenarios)", ""));
    }
    const open = timeline.name !== null;
    box.classList.toggle("open", open);
    box.querySelector(".timeline-controls").hidden = !open;
    const track = $$("timeline-track"), steps = $$("timeline-steps");
    if (!open) {
      track.textContent = steps.textContent = $$("timeline-diff").textContent = "";
      stop();
      return;
    }
    const count = timeline.steps.length;
    const scrub = $$("timeline-scrub");
    scrub.max = String(count);
    if (document.activeElement !== scrub) scrub.value = String(timeline.at);
    const last = timeline.steps[timeline.at - 1];
    $$("timeline-where").textContent = `${timeline.at} of ${count} steps` + (last ? ` · line ${last.line}` : "") +
      ` · tick ${timeline.tick}` + (timeline.ended ? " · ended by an error" : "");
    // The track: a mark a step, coloured by what it came to; the steps run are lit.
    if (track.children.length !== count || steps.children.length !== count) {
      track.textContent = steps.textContent = "";
      timeline.steps.forEach((step, index) => {
        const mark = document.createElement("span");
        mark.addEventListener("click", () => { stop(); seek(index + 1); });
        track.append(mark);
        const row = document.createElement("li");
        row.innerHTML = "<code></code> <span class=\"said\"></span>";
        row.querySelector("code").textContent = `${step.line}: ${step.text.trim()}`;
        row.addEventListener("click", (event) => { if (event.target.tagName !== "BUTTON") { stop(); seek(index + 1); } });
        steps.append(row);
      });
    }
    timeline.steps.forEach((step, index) => {
      const kind = step.outcome || (step.expectation ? "expectation" : "command");
      const mark = track.children[index], row = steps.children[index];
      mark.className = row.className = kind + (index < timeline.at ? " run" : "") + (index === timeline.at - 1 ? " here" : "");
      mark.title = `line ${step.line}: ${step.text.trim()}` + (step.message ? "\n" + step.message : "");
      row.querySelector(".said").textContent = step.message || (step.outcome === "held" ? "holds" : "");
      let diff = row.querySelector("button");
      if (step.picture && !diff) {
        diff = document.createElement("button");
        diff.textContent = "diff";
        diff.addEventListener("click", () => openDiff(index));
        row.append(" ", diff);
      } else if (!step.picture && diff) diff.remove();
    });
    steps.children[Math.max(0, timeline.at - 1)]?.scrollIntoView({ block: "nearest" });
    box.dataset.at = String(timeline.at);
  }

  function openDiff(index) {
    const step = timeline.steps[index];
    const url = (which) => `/api/timeline/picture?step=${index}&which=${which}&t=${Date.now()}`;
    const holder = $$("timeline-diff");
    const view = pictureDiff(holder, { expected: url("expected"), actual: url("actual"), diff: url("diff") }, {
      accept: async () => {
        const response = await fetch(`/api/timeline/accept?step=${index}`, { method: "POST" });
        if (!response.ok) { view.say(""); showError(await response.text()); return; }
        const answer = await response.json();
        showError("");
        show(answer.timeline);
        view.say("accepted: wrote " + answer.written);
        holder.dataset.written = answer.written;
      },
    });
    view.say(`line ${step.line}: ${step.message}`, true);
    const close = document.createElement("button");
    close.type = "button";
    close.className = "diff-close";
    close.textContent = "Close";
    close.addEventListener("click", () => { holder.textContent = ""; delete holder.dataset.written; });
    holder.querySelector(".diff-bar").prepend(close);
  }

  function stop() {
    if (playing) clearInterval(playing);
    playing = null;
    $$("timeline-play").textContent = "Play";
  }
  function play() {
    if (playing) return stop();
    if (timeline.at >= timeline.steps.length || timeline.ended) seek(0);
    $$("timeline-play").textContent = "Pause";
    playing = setInterval(() => {
      if (timeline.at >= timeline.steps.length || timeline.ended) return stop();
      seek(timeline.at + 1);
    }, 350);
  }

  async function upload(name, text) {
    stop();
    await call({ action: "open", name }, text);
  }

  $$("timeline-load").addEventListener("click", () => { stop(); if ($$("timeline-scenarios").value) call({ action: "open", scenario: $$("timeline-scenarios").value }); });
  $$("timeline-file").addEventListener("change", async (event) => {
    const file = event.target.files[0];
    if (file) await upload(file.name, await file.text());
    event.target.value = "";
  });
  $$("timeline-session").addEventListener("click", async () => {
    const response = await fetch("/api/scenario");
    if (!response.ok) return showError(await response.text());
    await upload("bench-session.scn", await response.text());
  });
  $$("timeline-start").addEventListener("click", () => { stop(); seek(0); });
  $$("timeline-back").addEventListener("click", () => { stop(); seek(timeline.at - 1); });
  $$("timeline-forward").addEventListener("click", () => { stop(); seek(timeline.at + 1); });
  $$("timeline-play").addEventListener("click", play);
  $$("timeline-scrub").addEventListener("input", (event) => { stop(); seek(Number(event.target.value)); });
  $$("timeline-close").addEventListener("click", () => { stop(); call({ action: "close" }); });
  window.addEventListener("keydown", (event) => {
    if (!timeline.name || event.target.closest("input, select, textarea")) return;
    if (event.key === ",") { stop(); seek(timeline.at - 1); }
    else if (event.key === "/") { stop(); seek(timeline.at + 1); }
    else if (event.key === "p") play();
    else if (event.key === "Home") { stop(); seek(0); }
  });

  fetch("/api/timeline").then((response) => response.json()).then(show);
  window.benchTimeline = { seek: (at) => { stop(); return seek(at); }, current: () => timeline };
})();
