// Ending the program while a check hangs: the checker, and what it started in its process
// group, end with the program instead of living on.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { editorReady, focusWindow, installChecker, programPid, waitFor, xdotool } from "./harness.mjs";

function lines(command, args) {
  try {
    return execFileSync(command, args).toString().split("\n").map((line) => line.trim()).filter(Boolean);
  } catch {
    return []; // nothing matched
  }
}

/** Whether the process still runs (a zombie has ended). */
const running = (pid) => lines("ps", ["-o", "stat=", "-p", String(pid)]).some((stat) => !stat.startsWith("Z"));

/** The processes of that process group that still run. */
const runningInGroup = (group) => lines("pgrep", ["-g", String(group)]).map(Number).filter(running);

export default [
  {
    name: "Ctrl+Q while a check hangs: the checker and the process it started end with the program",
    prepare(dataDir) {
      installChecker(dataDir, "hang-with-holder 0");
      // The payload, where the checker's process writes its number, ends the file: no line feed.
      const appdata = dirname(dataDir);
      writeFileSync(join(appdata, "kc.scenario"), `hang-with-holder 0\n${join(appdata, "holder.pid")}`);
    },
    args(dir) {
      writeFileSync(join(dir, "texte.txt"), "Une phrase en français que le correcteur ne rend jamais.\n");
      return [join(dir, "texte.txt")];
    },
    async run(context) {
      const { browser, appdata } = context;
      await editorReady(browser);
      const pidFile = join(appdata, "holder.pid");
      const holder = await waitFor(() => existsSync(pidFile) && Number(readFileSync(pidFile, "utf8")), "the hanging check");
      const group = Number(lines("ps", ["-o", "pgid=", "-p", String(holder)])[0]);
      const program = programPid(context);
      assert.notEqual(group, program);
      assert.ok(runningInGroup(group).length >= 2, "the checker and its process run");
      try {
        await focusWindow(context, "texte.txt");
        xdotool(context, "key", "ctrl+q");
        await waitFor(() => !running(program), "the program to end");
        // What was killed is gone as soon as the system has collected it.
        await waitFor(() => runningInGroup(group).length === 0, "the checker's process group to end", 5000).catch(() => undefined);
        assert.deepEqual(runningInGroup(group), [], "processes of the checker's group outlived the program");
      } finally {
        lines("kill", ["-KILL", "--", `-${group}`]); // never leave one behind, whatever happened
      }
    },
  },
];
