import { sleep, startDisplay } from "../../e2e/harness.mjs";
import { openWindow, webProcess, settledResidentBytes, mb } from "./window.mjs";
const { display, stop } = await startDisplay();
for (const mode of process.argv.slice(2)) {
  const win = await openWindow(display);
  const web = webProcess(win);
  const r0 = await settledResidentBytes(web);
  if (mode === "create") await win.browser.execute(() => { for (let i = 0; i < 49; i++) window.__ws.createDoc({ path: null, text: "" }); });
  else for (let i = 0; i < 49; i++) {
    if (mode === "key") await win.press("ctrl+n");
    else if (mode === "paced-create") await win.browser.execute(() => { window.__ws.createDoc({ path: null, text: "" }); });
    else await win.browser.execute((mode) => {
      const ws = window.__ws;
      if (mode === "paced-new") { ws.newDoc(); return; }
      if (mode === "repaint") { document.querySelector(".statusbar .pos").textContent = "x" + Math.random(); return; }
      if (mode === "nobutton") { const t = [...document.querySelectorAll(".tab")].pop().cloneNode(true); t.querySelector("button").remove(); const b = document.querySelector(".tabbar"); b.insertBefore(t, b.firstChild); return; }
      if (mode === "novisible") { const t = [...document.querySelectorAll(".tab")].pop().cloneNode(true); t.querySelector("button").remove(); t.querySelector(".name").style.overflow = "visible"; const b = document.querySelector(".tabbar"); b.insertBefore(t, b.firstChild); return; }
      if (mode === "noradius") { const t = [...document.querySelectorAll(".tab")].pop().cloneNode(true); t.querySelector("button").remove(); t.style.borderRadius = "0"; const b = document.querySelector(".tabbar"); b.insertBefore(t, b.firstChild); return; }
      if (mode === "noscroll") { const b = document.querySelector(".tabbar"); b.style.overflowX = "hidden"; const t = [...document.querySelectorAll(".tab")].pop().cloneNode(true); t.querySelector("button").remove(); b.insertBefore(t, b.firstChild); return; }
      if (mode === "plaindiv") { const t = document.createElement("div"); t.textContent = "Sans titre 12"; t.style.flex = "none"; t.style.width = "120px"; const b = document.querySelector(".tabbar"); b.insertBefore(t, b.firstChild); return; }
      if (mode === "button") { const t = document.createElement("button"); t.textContent = "x"; const b = document.querySelector(".statusbar"); b.appendChild(t); return; }
      if (mode === "domtab") { const t = document.querySelector(".tab"); t.parentNode.insertBefore(t.cloneNode(true), t); return; }
      if (mode === "rerender") { ws.rerender(); ws.flash("x" + Math.random()); return; }
      const doc = ws.createDoc({ path: null, text: "" });
      if (mode === "react") { ws.hooks.showCurrent(doc.id); return; }
      for (const d of ws.docs) d.host.hidden = d !== doc;
      if (mode === "showfocus") requestAnimationFrame(() => doc.view.focus());
      if (mode === "showmeasure") requestAnimationFrame(() => doc.view.requestMeasure());
    }, mode);
    await sleep(350);
  }
  const r1 = await settledResidentBytes(web, 30);
  console.log(mode, mb(r1 - r0), "ratio", (r1 / r0).toFixed(3));
  await win.close();
}
stop();
