// Start-up, hand-over and exit, seen from outside: launches of the real executable next to the
// instance that the driver started.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { bridge, countEvents, editorReady, eventCount, focusWindow, instanceFile, instanceReady, launch, launchWindow, sleep, waitFor, windowView, xdotool } from "./harness.mjs";

// The instance that the driver started, while it is a process that has not ended: an ended one
// the driver has not reaped yet is a zombie, gone as far as the program is concerned.
function runningInstance(context) {
  let pids;
  try {
    const listed = execFileSync("pgrep", ["-P", String(context.driver.pid), "kelutext"], { encoding: "utf8" });
    pids = listed.split("\n").filter(Boolean);
  } catch {
    return null;
  }
  return pids.find((pid) => processState(pid, "stat").split(") ")[1]?.[0] !== "Z") ?? null;
}

function processState(pid, file) {
  try {
    return readFileSync(`/proc/${pid}/${file}`, "utf8");
  } catch {
    return "";
  }
}

// Where each thread of a process waits, for a failure message that says why it did not end.
function threadWaits(pid) {
  let threads = [];
  try {
    threads = readdirSync(`/proc/${pid}/task`);
  } catch {
    return "gone";
  }
  const wait = (tid) => `${processState(pid, `task/${tid}/comm`).trim()}:${processState(pid, `task/${tid}/wchan`)}`;
  return threads.map(wait).join(", ");
}

async function windowCount(context) {
  return (await context.browser.getWindowHandles()).length;
}

export default [
  {
    name: "--version prints the version and opens no window, even while an instance runs",
    async run(context) {
      await instanceReady(context);
      for (const args of [["-V"], ["--version"], ["a.txt", "--version"], ["--", "--version"]]) {
        const result = await launch(context, args);
        assert.equal(result.code, 0, args.join(" "));
        assert.equal(result.stdout, "KeluText 0.2.0-beta.2\n", args.join(" "));
      }
      await sleep(500);
      assert.equal(await windowCount(context), 1);
    },
  },
  {
    name: "the first window shows the page titled KeluText",
    async run(context) {
      const { browser } = context;
      assert.equal(await browser.getUrl(), "app://localhost/index.html");
      assert.equal(await browser.getTitle(), "KeluText");
      await waitFor(
        () => browser.execute(() => document.getElementById("root").childElementCount > 0),
        "the page's root component",
      );
      assert.deepEqual(await bridge(browser, "shell:window.title"), { ok: "KeluText" });
    },
  },
  {
    name: "a second launch with a path exits 0 and the running window receives launch",
    async run(context) {
      await instanceReady(context);
      await countEvents(context.browser, "launch");
      const file = join(context.appdata, "notes.txt");
      writeFileSync(file, "x");
      const result = await launch(context, [file]);
      assert.equal(result.code, 0);
      await waitFor(async () => (await eventCount(context.browser, "launch")) === 1, "launch");
      assert.equal(await windowCount(context), 1);
    },
  },
  {
    name: "a second launch without paths opens a new window in the running instance",
    async run(context) {
      await instanceReady(context);
      assert.equal((await launch(context, [])).code, 0);
      await waitFor(async () => (await windowCount(context)) === 2, "a second window");
    },
  },
  {
    name: "a second launch with -n and a path opens a new window in the running instance",
    async run(context) {
      const file = join(context.appdata, "b.txt");
      writeFileSync(file, "b");
      await launchWindow(context, ["-n", file]);
      assert.equal(await windowCount(context), 2);
    },
  },
  {
    name: "a file handed over while its window is being destroyed opens in the other window",
    async run(context) {
      const { browser } = context;
      await editorReady(browser);
      const main = await browser.getWindowHandle();
      const closing = join(context.appdata, "fermeture.txt");
      const handed = join(context.appdata, "remise.txt");
      writeFileSync(closing, "a");
      writeFileSync(handed, "b");
      await browser.switchToWindow(await launchWindow(context, ["-n", closing]));
      await waitFor(async () => (await windowView(browser)).tabs.includes("fermeture.txt"), "the second window's file");
      // The window's destruction waits for the test, as on a loaded machine, while a launch
      // reaches the window, which is still the focused one.
      await browser.execute(function () {
        const bridge = window.webkit.messageHandlers.kelu;
        // Kept, or the collector may drop this wrapper and the engine hand the page a new one.
        window.__bridge = bridge;
        const send = bridge.postMessage.bind(bridge);
        bridge.postMessage = function (message) {
          if (JSON.parse(message).cmd !== "shell:window.destroy") return send(message);
          return new Promise(function (done, fail) {
            window.__destroy = function () {
              send(message).then(done, fail);
            };
          });
        };
      });
      await focusWindow(context, "fermeture.txt");
      await sleep(300); // the window takes in its focus before the keys
      xdotool(context, "key", "ctrl+shift+w");
      await waitFor(() => browser.execute(() => typeof window.__destroy === "function"), "the window's destruction");
      assert.equal((await launch(context, [handed])).code, 0);
      await browser.execute(function () {
        setTimeout(window.__destroy, 300);
      });
      await waitFor(async () => (await browser.getWindowHandles()).length === 1, "the second window to go");
      await browser.switchToWindow(main);
      await waitFor(async () => (await windowView(browser)).tabs.includes("remise.txt"), "the handed file in the first window");
      assert.deepEqual((await windowView(browser)).tabs, ["remise.txt"]);
    },
  },
  {
    name: "the last window closing ends the instance and removes instance.json",
    async run(context) {
      await instanceReady(context);
      // Sent after this script has returned, so that the session does not lose its answer.
      await context.browser.execute(function () {
        setTimeout(function () {
          window.webkit.messageHandlers.kelu.postMessage(JSON.stringify({ cmd: "shell:window.destroy" }));
        }, 100);
      });
      await waitFor(() => !existsSync(instanceFile(context)), "instance.json to go");
      try {
        await waitFor(() => !runningInstance(context), "the instance to end");
      } catch (error) {
        const pid = runningInstance(context);
        throw new Error(`${error.message}; its threads wait in: ${pid ? threadWaits(pid) : "gone"}`);
      }
    },
  },
];
