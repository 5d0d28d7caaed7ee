// Start-up, hand-over and exit, seen from outside: launches of the real executable next to the
// instance that the driver started.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { bridge, countEvents, eventCount, launch, sleep, waitFor } from "./harness.mjs";

const instanceFile = (context) => join(context.appdata, "ca.tarvine.text", "instance.json");

function instanceReady(context) {
  return waitFor(() => existsSync(instanceFile(context)), "instance.json");
}

// Whether the instance that the driver started is still a process.
function instanceRunning(context) {
  try {
    execFileSync("pgrep", ["-P", String(context.driver.pid), "kelutext"]);
    return true;
  } catch {
    return false;
  }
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
      await instanceReady(context);
      const file = join(context.appdata, "b.txt");
      writeFileSync(file, "b");
      assert.equal((await launch(context, ["-n", file])).code, 0);
      await waitFor(async () => (await windowCount(context)) === 2, "a second window");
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
      await waitFor(() => !instanceRunning(context), "the instance to end");
    },
  },
];
