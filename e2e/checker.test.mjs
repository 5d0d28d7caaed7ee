// The outside checker from a real window: a stand-in checker configured through APPDATA is
// reported enabled, a check answers its findings placed in UTF-16 units of the text, and its
// desktop application is started and collected by the editor.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, symlinkSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { bridge, fakeChecker, installChecker, waitFor } from "./harness.mjs";

// Installs the stand-in as the checker's desktop application, which adds one line to
// "starts.txt" beside it each time it starts; the checker is not enabled for KeluText.
function installApp(dataDir) {
  const appdata = dirname(dataDir);
  const app = join(appdata, "kelucorrect-app");
  const record = join(appdata, "starts.txt");
  symlinkSync(fakeChecker, app);
  writeFileSync(`${app}.scenario`, `app 0\n${record}`);
  mkdirSync(join(appdata, "Tarvine"));
  writeFileSync(join(appdata, "Tarvine", "kelucorrect.json"), JSON.stringify({ app }));
}

// The states of the children of the programs that the driver started ("Z" for a zombie).
function childStates(driver) {
  const run = (args) => {
    try {
      return execFileSync("ps", args).toString().split(/\s+/).filter(Boolean);
    } catch {
      return []; // ps ends with 1 when it lists nothing
    }
  };
  const programs = run(["-o", "pid=", "--ppid", String(driver.pid)]);
  return programs.length ? run(["-o", "stat=", "--ppid", programs.join(",")]) : [];
}

// The answer's JSON text as the page receives it: the driver's own transport of a result does
// not keep the order of an object's keys, the page's parse of this text does.
function answerText(browser, command, args = {}) {
  return browser.executeAsync(
    function (cmd, args, done) {
      window.webkit.messageHandlers.kelu.postMessage(JSON.stringify({ cmd, args })).then(done, done);
    },
    command,
    args,
  );
}

function readRecord(record) {
  try {
    return readFileSync(record, "utf8");
  } catch {
    return "";
  }
}

export default [
  {
    name: "an enabled checker is reported and answers its remarks in UTF-16 positions",
    prepare: (dataDir) => installChecker(dataDir, "markers 0"),
    async run({ browser }) {
      const status = await bridge(browser, "kelucorrect_status");
      assert.deepEqual(status, { ok: { installed: true, enabled: true, version: "2.1", hasApp: false } });
      assert.equal(
        await answerText(browser, "kelucorrect_status"),
        '{"installed":true,"enabled":true,"version":"2.1","hasApp":false}',
      );
      // The emoji before the marker is two UTF-16 units: the remark starts at 7, not 6.
      const text = "😀 une FAUTE ici";
      const check = await bridge(browser, "kelucorrect_check", { text, international: false });
      assert.ok(check.ok, JSON.stringify(check));
      assert.equal(check.ok.length, 1);
      const [remark] = check.ok;
      assert.equal(text.slice(remark.from, remark.to), "FAUTE");
      assert.equal(remark.category, "Spelling");
      assert.deepEqual(remark.suggestions, ["faute", "fête"]);
      const [sent] = JSON.parse(await answerText(browser, "kelucorrect_check", { text, international: false }));
      const keys = ["from", "to", "category", "severity", "message", "suggestions", "rule"];
      assert.deepEqual(Object.keys(sent), keys);
    },
  },
  {
    name: "without a checker configuration the check is refused and the status says not installed",
    async run({ browser }) {
      const status = await bridge(browser, "kelucorrect_status");
      assert.deepEqual(status, { ok: { installed: false, enabled: false, version: null, hasApp: false } });
      const check = await bridge(browser, "kelucorrect_check", { text: "x", international: true });
      assert.deepEqual(check, { err: "KeluCorrect n'est pas activé pour KeluText" });
      const open = await bridge(browser, "kelucorrect_open");
      assert.deepEqual(open, { err: "KeluCorrect n'est pas installé" });
    },
  },
  {
    name: "the checker desktop application starts on each call, without arguments and with null input",
    prepare: installApp,
    async run({ browser, appdata, driver }) {
      const record = join(appdata, "starts.txt");
      const status = await bridge(browser, "kelucorrect_status");
      assert.deepEqual(status, { ok: { installed: true, enabled: false, version: null, hasApp: true } });
      assert.deepEqual(await bridge(browser, "kelucorrect_open"), { ok: null });
      assert.deepEqual(await bridge(browser, "kelucorrect_open", { ignored: true }), { ok: null });
      await waitFor(() => readRecord(record).split("\n").length > 2, "two starts of the application");
      assert.equal(readRecord(record), "argc=1 stdin=null\nargc=1 stdin=null\n");
      // Both applications have ended by now; the editor collects them, leaving no zombie.
      await waitFor(() => !childStates(driver).some((state) => state.startsWith("Z")), "no zombie left");
    },
  },
];
