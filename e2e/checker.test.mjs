// The outside checker from a real window: a stand-in checker configured through APPDATA is
// reported enabled, and a check answers its findings placed in UTF-16 units of the text.
import assert from "node:assert/strict";
import { mkdirSync, symlinkSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { bridge, root } from "./harness.mjs";

const fakeChecker = join(root, "build/native/kelucorrect/kelu_fake_checker");

// Installs the stand-in as the checker's command-line tool; its scenario file says how it answers.
function installChecker(dataDir, scenario) {
  const appdata = dirname(dataDir);
  const cli = join(appdata, "kc");
  symlinkSync(fakeChecker, cli);
  writeFileSync(`${cli}.scenario`, `${scenario}\n`);
  mkdirSync(join(appdata, "Tarvine"));
  writeFileSync(
    join(appdata, "Tarvine", "kelucorrect.json"),
    JSON.stringify({ kelucorrect_version: "2.1", cli, products: { kelutext: { enabled: true } } }),
  );
}

export default [
  {
    name: "an enabled checker is reported and answers its remarks in UTF-16 positions",
    prepare: (dataDir) => installChecker(dataDir, "markers 0"),
    async run({ browser }) {
      const status = await bridge(browser, "kelucorrect_status");
      assert.deepEqual(status, { ok: { installed: true, enabled: true, version: "2.1", hasApp: false } });
      // The emoji before the marker is two UTF-16 units: the remark starts at 7, not 6.
      const text = "😀 une FAUTE ici";
      const check = await bridge(browser, "kelucorrect_check", { text, international: false });
      assert.ok(check.ok, JSON.stringify(check));
      assert.equal(check.ok.length, 1);
      const [remark] = check.ok;
      assert.equal(text.slice(remark.from, remark.to), "FAUTE");
      assert.equal(remark.category, "Spelling");
      assert.deepEqual(remark.suggestions, ["faute", "fête"]);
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
];
