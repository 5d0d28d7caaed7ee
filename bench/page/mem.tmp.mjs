import { sleep, startDisplay } from "../../e2e/harness.mjs";
import { openWindow, webProcess, settledResidentBytes, mb, waitForTabs } from "./window.mjs";
const { display, stop } = await startDisplay();
const mode = process.argv[2];
const win = await openWindow(display);
const web = webProcess(win);
const r0 = await settledResidentBytes(web);
console.log("start", mb(r0));
if (mode === "ctrln") {
  for (let i = 1; i < 50; i++) { await win.press("ctrl+n"); await sleep(350); if (i % 10 === 9) console.log(i + 1, mb(await settledResidentBytes(web, 5))); }
} else if (mode === "create" || mode === "newdoc") {
  await win.browser.execute(function (mode) { for (let i = 0; i < 49; i++) mode === "create" ? window.__ws.createDoc({ path: null, text: "" }) : window.__ws.newDoc(); }, mode);
} else {
  const made = await win.browser.execute(function (mode) {
    const view = document.querySelector(".cm-content").cmTile.root.view;
    const EditorView = view.constructor;
    const EditorState = view.state.constructor;
    window.__keep = [];
    for (let i = 0; i < 49; i++) {
      const host = document.createElement("div");
      host.hidden = true;
      document.querySelector(".editors").appendChild(host);
      const state = mode === "bare" ? EditorState.create({ doc: "" }) : view.state.update({ changes: { from: 0, to: view.state.doc.length } }).state;
      window.__keep.push(new EditorView({ state, parent: host }));
    }
    return window.__keep.length;
  }, mode);
  console.log("made", made);
}
console.log("end", mb(await settledResidentBytes(web)));
await win.close();
stop();
