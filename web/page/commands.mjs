// What each of the chart's commands does, by the name the layout gives it; the rest are the
// exports, which go by their file's suffix.
import { commandNamed } from './menu.mjs';

// afterLink shows what a newly opened link set.
export function chartCommands(page, layout, { chart, menu, panel, dependence, outputs, report, afterLink }) {
    const unpinItem = menu.item('Unpin');
    const contrastItem = menu.item('ContrastLines');
    const showPinned = () => unpinItem.setAttribute('aria-disabled', String(!JSON.parse(page.state()).pinned));
    showPinned();

    function setPinned(pinned) {
        if (pinned)
            page.pin();
        else
            page.unpin();
        showPinned();
        chart.draw();
        panel.refresh();
    }

    const byName = {
        Measurements: () => panel.toggle(),
        Dependence: () => dependence.toggle(),
        Pin: () => setPinned(true),
        Unpin: () => setPinned(false),
        CopyImage: () => outputs.copy(),
        CopyLink: () => outputs.copyLink(),
        PasteLink: async () => {
            if (await outputs.pasteLink())
                afterLink();
        },
        // A link that names nothing: the designed setting.
        DesignedValues: () => {
            page.openLink('#');
            afterLink();
        },
        Report: () => report.print(),
        // The wider ranges change the setting, as a link does; the menu's tick follows the state.
        WideRanges: () => {
            page.setWideRanges(!JSON.parse(page.state()).wide);
            afterLink();
        },
        ContrastLines: () => {
            const on = contrastItem.getAttribute('aria-checked') !== 'true';
            contrastItem.setAttribute('aria-checked', String(on));
            page.setContrastLines(on);
            chart.draw();
        },
    };
    // A name the layout lacks would have its command saved as a file instead.
    for (const name of Object.keys(byName))
        commandNamed(layout, name);
    return (command) => (byName[command.name] ?? outputs.save)(command);
}
