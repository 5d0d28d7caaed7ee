// A window whose web process dies: the person is told that its page stopped and its unsaved
// changes are gone, and the window starts again with a blank document that takes keys, saves
// and quits. Once its page has died, the window is driven with real X input only.
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { editorReady, focusWindow, launchWindow, programPid, programWindows, sleep, waitFor, webProcesses, xdotool } from "./harness.mjs";

const NOTICE = "Page arrêtée";

const windowNames = (context) => programWindows(context).map((w) => w.name);

function ended(pid) {
  try {
    process.kill(pid, 0);
    return false;
  } catch {
    return true;
  }
}

export default [
  {
    name: "the page of a window dies: a message says its changes are lost, the window starts again, takes keys and saves",
    async run(context) {
      const { browser, appdata } = context;
      await editorReady(browser);
      await focusWindow(context, "KeluText");
      xdotool(context, "type", "--delay", "20", "perdu");
      await waitFor(() => windowNames(context).includes("• Sans titre — KeluText"), "the unsaved title");

      const program = programPid(context);
      const [web] = webProcesses(context); // one window, one web process
      process.kill(web, "SIGKILL");
      const notice = await waitFor(() => programWindows(context).find((w) => w.name === NOTICE), "the message");
      // The page starts again behind the message, with a blank document.
      await waitFor(() => windowNames(context).includes("Sans titre — KeluText"), "the page started again");
      xdotool(context, "windowfocus", "--sync", notice.id);
      xdotool(context, "key", "Return");
      await waitFor(() => !windowNames(context).includes(NOTICE), "the message to close");

      await focusWindow(context, "Sans titre");
      xdotool(context, "type", "--delay", "20", "repris");
      await waitFor(() => windowNames(context).includes("• Sans titre — KeluText"), "the typed text");
      xdotool(context, "key", "ctrl+s");
      const chooser = await waitFor(() => programWindows(context).find((w) => w.name === "Enregistrer"), "the file chooser");
      xdotool(context, "windowfocus", "--sync", chooser.id);
      const folder = join(appdata, "repris");
      mkdirSync(folder);
      // The chooser proposes "Sans titre.txt": the folder typed before it completes the path.
      xdotool(context, "key", "Home");
      xdotool(context, "type", "--delay", "20", `${folder}/`);
      xdotool(context, "key", "Return");
      const saved = join(folder, "Sans titre.txt");
      await waitFor(() => existsSync(saved) && readFileSync(saved, "utf8") === "repris", "the saved file");
      await waitFor(() => windowNames(context).includes(`Sans titre.txt (${folder}) — KeluText`), "the saved title");

      // Quitting from that window works again.
      await focusWindow(context, "Sans titre.txt");
      xdotool(context, "key", "ctrl+q");
      await waitFor(() => ended(program), "the program to end");
    },
  },
  {
    name: "a page that keeps dying is loaded again only a few times; quitting from another window still closes it",
    async run(context) {
      const { browser, appdata } = context;
      await editorReady(browser);
      const program = programPid(context);
      let [page] = webProcesses(context);
      const file = join(appdata, "autre.txt");
      writeFileSync(file, "une autre fenêtre\n");
      await launchWindow(context, ["-n", file]);
      await waitFor(() => webProcesses(context).length === 2, "the other window's page");
      const other = webProcesses(context).find((pid) => pid !== page);
      let notice = null;
      const dead = new Set();
      for (let death = 1; death <= 4; death++) {
        // Each page is killed once it runs, as its document taking keys shows: a web process
        // killed before it has sent WebKit its process id aborts the whole program (WebKit
        // takes the missing id for a fatal error), which no page recovery can help.
        await focusWindow(context, "Sans titre");
        xdotool(context, "type", "--delay", "20", "x");
        await waitFor(() => windowNames(context).includes("• Sans titre — KeluText"), `the typed text before death ${death}`);
        process.kill(page, "SIGKILL");
        dead.add(page);
        // Each death replaces the message of the one before.
        notice = await waitFor(() => {
          const notices = programWindows(context).filter((w) => w.name === NOTICE);
          return notices.length === 1 && notices[0].id !== notice?.id && notices[0];
        }, `the message after death ${death}`);
        if (death === 4) break;
        await waitFor(() => windowNames(context).includes("Sans titre — KeluText"), `load ${death}`);
        page = webProcesses(context).find((pid) => !dead.has(pid) && pid !== other);
      }
      // The fourth death within a minute is the last: no page comes back.
      await sleep(2000);
      assert.deepEqual(webProcesses(context), [other]);
      await focusWindow(context, "autre.txt");
      xdotool(context, "key", "ctrl+q");
      await waitFor(() => ended(program), "the program to end");
    },
  },
];
