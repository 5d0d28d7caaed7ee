// Runs every end-to-end test against the real executable; ends with "N passed, M failed".
import { closeContext, openContext, startDisplay } from "./harness.mjs";
import bulkTests from "./bulk.test.mjs";
import checkerTests from "./checker.test.mjs";
import checkingTests from "./checking.test.mjs";
import commandTests from "./commands.test.mjs";
import documentTests from "./documents.test.mjs";
import lookTests from "./look.test.mjs";
import menuTests from "./menu.test.mjs";
import pageTests from "./page.test.mjs";
import pageDeathTests from "./page_death.test.mjs";
import quittingTests from "./quitting.test.mjs";
import savingTests from "./saving.test.mjs";
import shellTests from "./shell.test.mjs";
import startupTests from "./startup.test.mjs";

const tests = [...startupTests, ...shellTests, ...commandTests, ...bulkTests, ...checkerTests, ...pageTests, ...documentTests, ...menuTests, ...lookTests, ...savingTests, ...checkingTests, ...quittingTests, ...pageDeathTests];
const only = process.argv[2];
const { display, stop } = await startDisplay();
let passed = 0;
let failed = 0;
for (const test of tests) {
  if (only && !test.name.includes(only)) continue;
  const started = Date.now();
  let context = null;
  try {
    context = await openContext(display, test);
    await test.run(context);
    passed += 1;
    console.log(`ok   ${test.name} (${Date.now() - started} ms)`);
  } catch (error) {
    failed += 1;
    console.log(`FAIL ${test.name}: ${error?.stack ?? error}`);
  } finally {
    if (context) await closeContext(context);
  }
}
stop();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
