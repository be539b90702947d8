// The page's chart commands checked against the layout's rows as the page starts: a row that
// nothing carries out stops it at once, not when pressed. Runs in Node: the module builds no
// element until asked.
// usage: node commands_test.mjs
import assert from 'node:assert/strict';
import { chartCommands, unhandledCommands } from '../../web/page/commands.mjs';

// The rows as the program's layout gives them, but for what the check reads.
const rows = [['Measurements', ''], ['Dependence', ''], ['Pin', ''], ['Unpin', ''], ['CopyImage', ''], ['CopyLink', ''],
              ['PasteLink', ''], ['DesignedValues', ''], ['SavePng', 'png'], ['SaveSvg', 'svg'], ['SaveCsv', 'csv'],
              ['SaveNetlist', 'cir'], ['Report', 'pdf'], ['WideRanges', ''], ['ContrastLines', '']]
    .map(([name, suffix], id) => ({ id, name, suffix }));
const layoutWith = (...extra) => ({ commands: [...rows, ...extra] });
const saves = (suffix) => ['png', 'svg', 'csv', 'cir'].includes(suffix);

const cases = [
    { extra: [], unhandled: [] },
    // Neither a handler nor an export: nothing would happen when it is chosen.
    { extra: [{ id: 15, name: 'Harmonics', suffix: '' }], unhandled: ['Harmonics'] },
    // An export of a type that nothing writes.
    { extra: [{ id: 15, name: 'SaveScorm', suffix: 'zip' }, { id: 16, name: 'SaveXml', suffix: 'xml' }],
      unhandled: ['SaveScorm', 'SaveXml'] },
];
const parts = {
    chart: { draw() {} },
    menu: { item: () => ({ setAttribute() {}, getAttribute: () => 'false' }) },
    panel: {}, dependence: {}, report: {}, afterLink() {},
    outputs: { saves, save() {} },
};
const page = { state: () => '{"pinned":false}' };
// The page's own handlers: every row but the exports that go by their file type.
const byName = Object.fromEntries(rows.filter((r) => !saves(r.suffix)).map((r) => [r.name, () => {}]));
for (const { extra, unhandled } of cases) {
    const layout = layoutWith(...extra);
    assert.deepEqual(unhandledCommands(layout, byName, saves), unhandled);
    const start = () => chartCommands(page, layout, parts);
    if (unhandled.length === 0)
        assert.equal(typeof start(), 'function');
    else
        assert.throws(start, { message: `chart commands without a handler: ${unhandled.join(', ')}` });
}
console.log(`${cases.length} cases passed`);
