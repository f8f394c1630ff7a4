"use strict";
// The record button: the session since the panel loaded, or the timeline's chosen steps, recorded
// by the bench as `gaugehost record` records a scenario (clicks marked where they land, the lines
// as captions when asked for) of the main panel, another window or the gauge on the gauge bench,
// and offered as a download named after what it shows. A recording holds at most ten minutes of
// the simulator's time; what cannot be recorded is said beside the button.
(() => {
  const $$ = (id) => document.getElementById(id);
  const control = document.createElement("span");
  control.className = "record-control";
  control.innerHTML = `
    <button id="timeline-record" title="the session since the panel loaded, or with a scenario on the timeline its steps (up to where it stands, or those chosen), as an animated WebP, as gaugehost record writes it; ten minutes at most">Record</button>
    <select id="record-what" title="what the recording shows"><option value="">main panel</option></select>
    <span id="record-steps" hidden title="the timeline's steps to record; empty: from the first to where it stands">steps
      <input type="number" id="record-from" min="1" placeholder="1"> – <input type="number" id="record-to" min="1" placeholder="here"></span>
    <label title="the scenario's last line under the picture"><input type="checkbox" id="record-captions"> captions</label>
    <select id="record-scale" title="the recording's size"><option value="0.5">½×</option><option value="1" selected>1×</option><option value="2">2×</option></select>
    <span id="record-said" role="status"></span>`;
  $$("timeline").querySelector(".timeline-bar").append(control);
  const what = $$("record-what");

  // The windows as the layout has them, the main panel first, and the gauge bench's gauge when open.
  function offer() {
    const chosen = what.value;
    what.textContent = "";
    let first = true;
    for (const [section, entry] of shown) {
      const name = entry.window.title || section;
      what.add(new Option(first ? `${name} (main panel)` : name, first ? "" : "window:" + section));
      first = false;
    }
    if (first) what.add(new Option("main panel", ""));
    if (typeof benchGauge === "string" && benchGauge) {
      what.add(new Option(`gauge ${benchDetail?.name || benchGauge}`, "gauge:" + benchGauge));
    }
    what.value = [...what.options].some((o) => o.value === chosen) ? chosen : "";
  }
  what.addEventListener("focus", offer);
  what.addEventListener("pointerdown", offer);

  // The step range shows while a scenario is on the timeline.
  new MutationObserver(() => {
    const open = $$("timeline").classList.contains("open");
    $$("record-steps").hidden = !open;
    const count = open ? window.benchTimeline.current().steps.length : 0;
    for (const id of ["record-from", "record-to"]) $$(id).max = String(count);
  }).observe($$("timeline"), { attributes: true, attributeFilter: ["class"] });

  function say(text, failed = false) {
    const said = $$("record-said");
    said.textContent = text;
    said.classList.toggle("failed", failed);
  }

  async function record() {
    offer();
    const params = new URLSearchParams({ captions: $$("record-captions").checked ? "1" : "0", scale: $$("record-scale").value });
    const [kind, name] = what.value.split(/:(.*)/s);
    if (kind === "window") params.set("window", name);
    else if (kind === "gauge") params.set("gauge", name);
    if (!$$("record-steps").hidden) {
      if ($$("record-from").value) params.set("from", $$("record-from").value);
      if ($$("record-to").value) params.set("to", $$("record-to").value);
    }
    const button = $$("timeline-record");
    button.disabled = true;
    button.textContent = "Recording…";
    say("");
    try {
      const response = await fetch("/api/record?" + params, { method: "POST" });
      if (!response.ok) return say(await response.text() || `the bench answered ${response.status}`, true);
      const blob = await response.blob();
      const fileName = response.headers.get("X-File-Name") || "veskar-recording.webp";
      const link = document.createElement("a");
      link.href = URL.createObjectURL(blob);
      link.download = fileName;
      link.id = "timeline-recording";
      document.body.append(link);
      link.click();
      setTimeout(() => { URL.revokeObjectURL(link.href); link.remove(); }, 60000);
      const frames = Number(response.headers.get("X-Frames"));
      say(`${fileName}: ${frames} cycles, ${(frames / 18).toFixed(1)} s, ${Math.ceil(blob.size / 1024)} KB`);
    } catch (error) {
      say("the recording did not arrive: " + error.message, true);
    } finally {
      button.disabled = false;
      button.textContent = "Record";
    }
  }
  $$("timeline-record").addEventListener("click", record);
})();
