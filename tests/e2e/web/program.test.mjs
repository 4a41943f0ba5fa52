// SPDX-License-Identifier: GPL-3.0-or-later
// trompila.html as a pupil uses it, opened from disk in Debian's Chromium:
// what is the browser's alone (dark and contrast themes, color-vision
// deficiencies, the page's own keys, the accessibility tree's structure,
// the window made as the page loads, a tab that may not close; what the
// screen shows at each density: readable.test.mjs). The scenarios every
// program shares run on it from C++ (tests/e2e/Scenarios.cpp through
// web/Program.cpp).
import assert from 'node:assert/strict';
import { after, describe, it } from 'node:test';

import {
  cellColors, closeBrowser, colors, facts, newExercise, paint, shown, swatchWords, withPage,
} from './program.mjs';
import { contrast, decodePng, pixelsApart } from './screen.mjs';

after(closeBrowser);

// Light and dark, and a contrast theme's forced colors in each.
const themes = [{ dark: false }, { dark: true }, { dark: false, forced: true }, { dark: true, forced: true }];
const themeName = ({ dark, forced }) => `${forced ? ', under a contrast theme' : ''}${dark ? ', dark' : ''}`;

describe('the page is the window', () => {
  // What the window shows, how the mouse paints, corrects and solves, the
  // hints: the scenarios every program shares (tests/e2e/Scenarios.cpp,
  // run on this page in Chromium's window through web/Program.cpp).
  // The page's calls are listed once, by kind, with the numbers it shares
  // with the program (page-calls.txt): the page has each, and no other but
  // the two that make and tell its first state.
  it('has every call of the program\'s table of page calls, and no other', () => withPage({}, async (tab) => {
    const { calls, table } = await tab.evaluate(() => ({
      calls: Object.keys(TrompilaPage).filter((name) => typeof TrompilaPage[name] === 'function').sort(),
      table: Object.keys(TrompilaProtocol).filter((kind) => kind.startsWith('Page'))
        .flatMap((kind) => Object.keys(TrompilaProtocol[kind])).concat(['madeFirstState', 'makeFirstState']).sort(),
    }));
    assert.deepEqual(calls, table);
  }));

  it('carries the program\'s icon', () => withPage({}, async (tab) => {
    const icon = await tab.locator('link[rel=icon]').getAttribute('href');
    assert.match(icon, /^data:image\/png;base64,/, "the program's icon is the page's");
  }));

  it('moves the focus with Tab in the table\'s order and presses buttons with Space and Enter', () => withPage({}, async (tab) => {
    const focused = () => tab.evaluate(() => {
      const element = document.activeElement;
      return element.classList.contains('control') ? element.getAttribute('aria-label') || element.textContent
        : `(${element.tagName})`;
    });
    // From wherever the browser leaves the focus as the page opens.
    for (let press = 0; press < 2 && await focused() !== facts.captions.newList; ++press)
      await tab.keyboard.press('Tab');
    assert.equal(await focused(), facts.captions.newList, 'the first control is the first Tab reaches');
    await tab.keyboard.press('Escape');
    assert.equal(await tab.getByRole('button', { name: facts.captions.check }).count(), 0, 'Escape presses nothing');
    await tab.keyboard.press('Enter');
    await tab.getByRole('button', { name: facts.captions.check }).waitFor();
    const first = (await shown(tab)).numbers;
    await tab.keyboard.press('Space');
    await tab.waitForFunction((before) => [...document.querySelectorAll('.window button.field:not([role=radio])')]
      .map((cell) => Number(cell.textContent)).join() !== before, first.join(), { timeout: 5000 });  // Space drew a new list
    const order = [];
    for (let i = 0; i < 18; ++i) {
      await tab.keyboard.press('Tab');
      order.push(await focused());
    }
    const cells = (await shown(tab)).numbers.map((n) => `${n}, blanc`);
    assert.deepEqual(order, [...swatchWords, ...cells, facts.captions.check, facts.captions.quit]);
    // After "Quitter" Tab goes on to the browser's own controls, as on any
    // page, rather than round the window as on a desktop.
    await tab.getByRole('button', { name: cells[0] }).focus();
    await tab.keyboard.type('123');
    assert.equal((await shown(tab)).numbers[0], Number(cells[0].split(',')[0]), 'typing changes no cell');
  }));

  it('tells a screen reader each cell\'s number and color', () => withPage({}, async (tab) => {
    const { numbers } = await newExercise(tab);
    const [painted] = swatchWords;
    await paint(tab, 3, painted);
    const snapshot = await tab.locator('#screen').ariaSnapshot();
    assert.match(snapshot, new RegExp(`button "${numbers[3]}, ${painted}"`));
    for (const [i, n] of numbers.entries())
      if (i !== 3) assert.match(snapshot, new RegExp(`button "${n}, ${facts.unpainted}"`));
    assert.match(snapshot, new RegExp(`radiogroup "${facts.paletteGroup}"`));
    const palette = tab.getByRole('radiogroup', { name: facts.paletteGroup });
    for (const word of swatchWords)
      assert.equal(await palette.getByRole('radio', { name: word, exact: true }).count(), 1, `${word} is in the palette`);
    assert.equal(await tab.locator('[role=status]').getAttribute('aria-live'), 'polite');
    for (const word of swatchWords)
      assert.match(snapshot, new RegExp(`radio "${word}"${word === painted ? ' \\[checked\\]' : '$'}`, 'm'));
    await tab.waitForFunction((said) => document.querySelector('[role=status]').textContent === said,
      `${numbers[3]}, ${painted}`);
    for (const caption of [facts.captions.newList, facts.captions.check, facts.captions.quit])
      assert.match(snapshot, new RegExp(`button "${caption}"`));
  }));

  // What the live region says, a screen reader reads about as it hears
  // it: the new list's Contrôler is shown by then, the chosen swatch
  // checked and the one chosen before no longer.
  it('says each change once the page shows it', () => withPage({}, async (tab) => {
    await tab.evaluate((check) => {
      window.statesHeard = [];
      const region = document.getElementById('announcer');
      new MutationObserver(() => {
        if (!region.textContent) return;
        const checked = [...document.querySelectorAll('[role=radio][aria-checked=true]')].map((r) => r.getAttribute('aria-label'));
        const button = [...document.querySelectorAll('.window button')].find((b) => b.textContent === check);
        window.statesHeard.push({ said: region.textContent, checked, checkShown: Boolean(button && !button.hidden) });
      }).observe(region, { childList: true, characterData: true, subtree: true });
    }, facts.captions.check);
    const { instruction } = await newExercise(tab);
    const heard = async (said) => {
      await tab.waitForFunction((text) => window.statesHeard.some((h) => h.said === text), said);
      return (await tab.evaluate(() => window.statesHeard)).find((h) => h.said === said);
    };
    assert.ok((await heard(instruction)).checkShown, 'Contrôler is shown as the instruction is said');
    for (const { word, choice } of [facts.swatches[1], facts.swatches[0]]) {
      await tab.getByRole('radio', { name: word, exact: true }).click();
      assert.deepEqual((await heard(choice)).checked, [word], `only ${word} is checked as "${choice}" is said`);
    }
  }));

  // A choice and Contrôler pressed within the moment an announcement
  // waits: the box opens, and the choice is not said over it.
  it('says nothing over the open box', () => withPage({}, async (tab) => {
    await newExercise(tab);
    await tab.evaluate((names) => {
      document.querySelector(`[role=radio][aria-label="${names.swatch}"]`).click();
      [...document.querySelectorAll('.window button')].find((b) => b.textContent === names.check).click();
    }, { swatch: swatchWords[0], check: facts.captions.check });
    await tab.getByRole('alertdialog').waitFor();
    await tab.waitForTimeout(300);
    assert.equal(await tab.locator('#announcer').textContent(), '', 'the live region is quiet while the box is open');
  }));

  // A screen reader's caret is the document's selection (Orca's moves
  // it); a selection left where the page hides or rewrites text is moved
  // by the browser to the next text it finds, and the screen reader's idea
  // of where the pupil is with it: into the box's caption as the box comes,
  // into the live region as it goes, while the focus is on OK, then on
  // Nouvelle liste.
  it('leaves no caret behind where the box comes and goes', () => withPage({}, async (tab) => {
    const caretIn = (selector) => tab.evaluate((within) => {
      const selection = document.getSelection();
      return selection.rangeCount > 0 && document.querySelector(within).contains(selection.anchorNode);
    }, selector);
    const caretOn = (selector) => tab.evaluate((on) => {
      const element = document.querySelector(on);
      document.getSelection().collapse(element.firstChild || element, 0);
    }, selector);
    for (const close of ['Enter', 'Escape']) {
      await newExercise(tab);
      const check = tab.getByRole('button', { name: facts.captions.check });
      await check.focus();
      await caretOn('.window button.field:not([role=radio])');
      await tab.keyboard.press('Space');
      await tab.getByRole('alertdialog').waitFor();
      assert.equal(await caretIn('#screen'), false, 'the window under the box keeps no caret');
      await caretOn('#box-caption');
      await tab.keyboard.press(close);
      await tab.getByRole('alertdialog').waitFor({ state: 'hidden' });
      for (const left of ['#box', '#announcer'])
        assert.equal(await caretIn(left), false, `no caret in ${left} once the box is closed with ${close}`);
    }
  }));

  // A screen reader that puts its caret in the box's text, as the box
  // comes or as a braille line is read there, has the browser focus the
  // box itself: the focus stays there, and Enter presses OK.
  it('takes Enter for OK with the focus on the box itself', () => withPage({}, async (tab) => {
    await newExercise(tab);
    await tab.getByRole('button', { name: facts.captions.check }).click();
    const box = tab.getByRole('alertdialog');
    await box.waitFor();
    await tab.evaluate(() => {
      const element = document.getElementById('box');
      element.tabIndex = -1;  // as a screen reader's caret makes it focusable
      element.focus();
    });
    await tab.waitForTimeout(100);
    assert.equal(await tab.evaluate(() => document.activeElement.id), 'box', 'the focus stays on the box');
    await tab.keyboard.press('Enter');
    await box.waitFor({ state: 'hidden' });
    await tab.getByRole('button', { name: facts.captions.newList }).waitFor();
    assert.equal(await tab.getByRole('button', { name: facts.captions.check }).count(), 0, 'the box closed as OK closes it');
  }));

  it('lets nothing in the window react while the box is open', () => withPage({}, async (tab) => {
    const before = await newExercise(tab);
    await tab.getByRole('button', { name: facts.captions.check }).click();
    const box = tab.getByRole('alertdialog');
    await box.waitFor();
    const colorsUnder = await cellColors(tab);
    // The mouse and the keyboard, which the box holds back, and scripted
    // clicks, which it does not: the program's own gate refuses them.
    const cell = await before.cells.nth(2).boundingBox();
    await tab.mouse.click(cell.x + 10, cell.y + 10);
    await tab.evaluate(() => {
      for (const control of document.querySelectorAll('.window .control')) control.click();
    });
    await tab.waitForTimeout(200);
    assert.ok(await box.isVisible(), 'the box stays');
    assert.equal((await tab.locator('#box[open]').count()), 1);
    await box.getByRole('button', { name: facts.captions.ok }).click();
    const afterward = await shown(tab);
    assert.deepEqual(afterward.numbers, before.numbers, 'no new exercise was drawn under the box');
    assert.equal(afterward.instruction, before.instruction);
    assert.equal(await tab.getByRole('button', { name: facts.captions.quit }).count(), 1, 'Quitter did not act under the box');
    assert.notDeepEqual(colorsUnder, null);
  }));

  it('ends the program with Quitter, as far as the browser allows', () => withPage({}, async (tab) => {
    await newExercise(tab);
    await tab.getByRole('button', { name: facts.captions.quit }).click();
    await tab.getByText('Le programme est terminé. Rechargez la page pour le relancer.').waitFor();
    assert.equal(await tab.locator('.window').count(), 0, "the window's controls are gone");
    await tab.reload();
    await tab.getByRole('button', { name: facts.captions.newList }).waitFor();
  }));
});

// The page makes the program's window as it loads, from the record of
// what the program first tells it (the first state), and the program takes
// that window over once it runs.
describe('the window shown as the page loads', () => {
  // Where the page is kept from making it, the program makes it alone.
  const withoutFirstState = () => Object.defineProperty(window, 'TrompilaFirstState',
    { get: () => undefined, set: () => {}, configurable: false });
  // The program is held back until the test lets it run.
  const heldProgram = () => {
    const instantiate = WebAssembly.instantiate.bind(WebAssembly);
    const held = new Promise((resolve) => { window.runProgram = resolve; });
    WebAssembly.instantiate = (...args) => held.then(() => instantiate(...args));
  };
  const mark = (tab, name) => tab.waitForFunction((wanted) => performance.getEntriesByName(wanted).length > 0, name);
  // The window's elements as the page holds them, the focus, the tab's
  // title and the request to turn the device.
  const windowAsMade = (tab) => tab.evaluate(() => ({
    window: document.getElementById('screen').innerHTML, focused: document.activeElement.id, title: document.title,
    turn: document.getElementById('turn').outerHTML,
  }));

  // The program tells each element each of its states once, its real
  // one: nothing it first tells is told again before it waits for the user.
  it('is told each state of each element once', () => withPage({
    before: () => {
      let record;
      Object.defineProperty(window, 'TrompilaFirstState',
        { get: () => record, set: (calls) => { window.recorded = record = calls; }, configurable: false });
    },
  }, async (tab) => {
    const told = await tab.evaluate(() => window.recorded
      .filter(([method]) => Object.hasOwn(TrompilaProtocol.PageDraws, method))
      .map(([method, args]) => (typeof args[0] === 'number' ? `${method} of element ${args[0]}` : method)));
    assert.ok(told.length > 0, 'the page carries a record');
    assert.deepEqual(told.filter((call, at) => told.indexOf(call) !== at), [], 'told again');
  }));

  it('is the window the program makes, and nothing seen changes as the program takes it over', async () => {
    const made = {};
    await withPage({ before: heldProgram }, async (tab) => {
      await mark(tab, 'trompila-ready');
      const before = await tab.screenshot();
      // (the page given its turn at every chance the program has to give it)
      await tab.evaluate(() => {
        TrompilaPage.due = () => true;
        window.runProgram();
      });
      await mark(tab, 'trompila-running');
      assert.ok(before.equals(await tab.screenshot()), 'the screen is the same once the program runs');
      made.firstState = await windowAsMade(tab);
    });
    await withPage({ before: withoutFirstState }, async (tab) => {
      await tab.waitForFunction(() => document.activeElement.classList.contains('control'));
      assert.equal(await tab.evaluate(() => performance.getEntriesByName('trompila-running').length), 0,
        'the program made its window alone');
      made.programAlone = await windowAsMade(tab);
    });
    assert.ok(made.firstState.window.includes(facts.captions.quit), 'the window is there');
    assert.deepEqual(made.firstState, made.programAlone);
  });

  // Where the record differs from what the program does (a page built
  // with another program's record), the window is the program's own once
  // the program first waits for the user: nothing the record did is left.
  // Each record is the page's own, changed as the page loads (a change of
  // none: no record at all, the program alone).
  const records = [
    {
      holds: 'a text the program never gives',
      change: `(calls) => {
        const at = calls.findIndex(([method]) => method === 'setText');
        return [...calls.slice(0, at + 1), ['setText', [calls[at][1][0], 'planted']], ...calls.slice(at + 1)];
      }`,
    },
    {
      holds: 'ids out of step with the page\'s (a recorder that numbers from 2)',
      change: `(calls) => calls.map(([method, args, id]) => {
        const shifted = typeof args[0] === 'number' ? [args[0] + 1, ...args.slice(1)] : args;
        return id === undefined ? [method, shifted] : [method, shifted, id + 1];
      })`,
    },
    {
      holds: 'a control more than the program makes',
      change: `(calls) => [...calls, ['newControl', calls.find(([method]) => method === 'newControl')[1]]]`,
    },
  ];
  // (the program's first wait marked as programWaits)
  const withRecord = (change) => `
    const change = ${change};
    let record, page;
    Object.defineProperty(window, 'TrompilaFirstState',
      { get: () => record, set: (calls) => { record = change(calls); }, configurable: false });
    Object.defineProperty(window, 'TrompilaPage', {
      get: () => page,
      set: (made) => {
        page = made;
        let wait;
        Object.defineProperty(made, 'waitForEvent', {
          get: () => (...args) => { window.programWaits = true; return wait(...args); },
          set: (given) => { wait = given; },
          enumerable: true,
        });
      },
      configurable: false,
    });`;
  for (const { holds, change } of records) {
    it(`is the program's own window where the record holds ${holds}`, async () => {
      const windows = {};
      for (const [name, script] of [['record', withRecord(change)], ['alone', withRecord('() => undefined')]]) {
        await withPage({ before: { content: script } }, async (tab) => {
          await tab.waitForFunction(() => window.programWaits === true);
          windows[name] = await windowAsMade(tab);
        });
      }
      assert.ok(windows.alone.window.includes(facts.captions.quit), 'the window is there');
      assert.doesNotMatch(windows.record.window, /planted/, 'nothing of the record is left');
      assert.deepEqual(windows.record, windows.alone);
    });
  }

  // The program held at the first turn it gives the page as it takes the
  // window over (then let on: resumeProgram).
  const heldAtFirstTurn = async (tab) => {
    await tab.evaluate(() => {
      TrompilaPage.due = () => true;
      const pause = TrompilaPage.pause;
      TrompilaPage.pause = () => new Promise((resolve) => {
        TrompilaPage.pause = pause;
        window.resumeProgram = resolve;
      });
      window.runProgram();
    });
    await tab.waitForFunction(() => window.resumeProgram !== undefined);
  };

  // A pupil (or a screen reader reading the page as it loads) may move the
  // focus before the program has named the controls: it stays there, and
  // nothing is said of names the page showed already.
  it('keeps the focus where the pupil put it as the program takes the window over', () =>
    withPage({ before: heldProgram }, async (tab) => {
      await mark(tab, 'trompila-ready');
      await heldAtFirstTurn(tab);
      await tab.keyboard.press('Tab');
      const focused = await tab.evaluate(() => document.activeElement.getAttribute('aria-label'));
      assert.equal(focused, swatchWords[0], 'the first swatch has the focus');
      await tab.evaluate(() => window.resumeProgram());
      await mark(tab, 'trompila-running');
      assert.equal(await tab.evaluate(() => document.activeElement.getAttribute('aria-label')), focused);
      assert.deepEqual(await tab.evaluate(() => TrompilaPage.announced), [], 'nothing said');
    }));

  // A click before the program runs, and one while it takes the window
  // over, held at the first turn it gives the page: each is kept.
  const whens = [
    { when: 'before the program runs', hold: async () => {}, release: (tab) => tab.evaluate(() => window.runProgram()) },
    {
      when: 'while the program takes the window over',
      hold: heldAtFirstTurn,
      release: (tab) => tab.evaluate(() => window.resumeProgram()),
    },
  ];
  for (const { when, hold, release } of whens) {
    it(`shows and takes a click ${when}`, () => withPage({ before: heldProgram }, async (tab) => {
      await mark(tab, 'trompila-ready');
      await hold(tab);
      await tab.getByRole('button', { name: facts.captions.newList }).click();
      assert.equal(await tab.evaluate(() => performance.getEntriesByName('trompila-running').length), 0,
        'the program has not taken the window over yet');
      assert.equal((await shown(tab)).instruction, '', 'no exercise before the program runs');
      await release(tab);
      await tab.getByRole('button', { name: facts.captions.check }).waitFor();
      const { numbers, rule } = await shown(tab);
      assert.ok(rule, 'the click drew an exercise');
      assert.equal(numbers.length, 10);
    }));
  }
});

// A pupil who sees colors differently, as Chromium simulates each of the
// four deficiencies on what it draws: every swatch is told from every
// other, by a quarter of a mark's square, and a cell painted with each
// color from every other paint and from white, by the facts' share of its
// pixels, that differ by a large difference. Light and dark, and under
// contrast themes.
describe('seen with a color-vision deficiency', () => {
  const deficiencies = ['protanopia', 'deuteranopia', 'tritanopia', 'achromatopsia'];
  for (const { dark, forced } of themes) {
    it(`tells every paint from every other${themeName({ dark, forced })}`, () => withPage({ dark, forced }, async (tab) => {
      await newExercise(tab);
      const cdp = await tab.context().newCDPSession(tab);
      const pictures = Object.fromEntries(deficiencies.map((type) => [type, { cells: [], palette: null }]));
      const seen = async () => {
        const shots = {};
        for (const type of deficiencies) {
          await cdp.send('Emulation.setEmulatedVisionDeficiency', { type });
          shots[type] = decodePng(await tab.screenshot());
        }
        await cdp.send('Emulation.setEmulatedVisionDeficiency', { type: 'none' });
        return shots;
      };
      const cell = (await (await shown(tab)).cells.all())[0];
      for (const word of swatchWords) {
        await paint(tab, 0, word);
        await tab.mouse.move(790, 410);
        for (const [type, shot] of Object.entries(await seen())) pictures[type].cells.push(shot);
      }
      for (const [type, shot] of Object.entries(await seen())) pictures[type].palette = shot;
      const box = (r) => ({ x: Math.round(r.x), y: Math.round(r.y), width: Math.round(r.width), height: Math.round(r.height) });
      const cellBox = box(await cell.boundingBox());
      const swatchBoxes = [];
      for (const word of swatchWords) swatchBoxes.push(box(await tab.getByRole('radio', { name: word, exact: true }).boundingBox()));
      const side = facts.marks.swatch[0][2], clearSwatch = side * side / 4;
      const clearCell = cellBox.width * cellBox.height * facts.seenApartPercent / 100;
      for (const type of deficiencies)
        for (let a = 0; a < swatchWords.length; ++a)
          for (let b = a + 1; b < swatchWords.length; ++b) {
            const { cells, palette } = pictures[type];
            const swatches = pixelsApart(palette, swatchBoxes[a], palette, swatchBoxes[b]);
            assert.ok(swatches >= clearSwatch, `${type}: the swatches ${swatchWords[a]} and ${swatchWords[b]} differ in ${swatches} pixels`);
            const painted = pixelsApart(cells[a], cellBox, cells[b], cellBox);
            assert.ok(painted >= clearCell, `${type}: a cell painted ${swatchWords[a]} and ${swatchWords[b]} differs in ${painted} pixels`);
          }
    }));
  }
});

describe('without a mouse', () => {
  // The pixels around a control that change when the focus arrives on it,
  // with a contrast of at least 3:1 to what was there: enough of them to
  // ring it, on every paint of a cell and swatch, light and dark, and
  // under a contrast theme.
  for (const { dark, forced } of themes) {
    it(`rings the focused control on every paint${themeName({ dark, forced })}`, () => withPage({ dark, forced }, async (tab) => {
      const { numbers } = await newExercise(tab);
      const ringed = async (locator, before) => {
        await before.focus();
        await tab.keyboard.press('Tab');  // as a pupil reaches it
        const box = await locator.boundingBox();
        await before.focus();
        const without = decodePng(await tab.screenshot());
        await tab.keyboard.press('Tab');
        const withRing = decodePng(await tab.screenshot());
        let changed = 0;
        for (let y = Math.floor(box.y) - 6; y < box.y + box.height + 6; ++y)
          for (let x = Math.floor(box.x) - 6; x < box.x + box.width + 6; ++x)
            if (contrast(without.at(x, y), withRing.at(x, y)) >= 3) ++changed;
        return { changed, perimeter: 2 * (box.width + box.height) };
      };
      const cell = tab.getByRole('button', { name: new RegExp(`^${numbers[5]}, `) });
      const beforeCell = tab.getByRole('button', { name: new RegExp(`^${numbers[4]}, `) });
      for (const word of swatchWords) {
        await paint(tab, 5, word);
        const { changed, perimeter } = await ringed(cell, beforeCell);
        assert.ok(changed >= perimeter, `a cell painted ${word}: ${changed} pixels change, not ${perimeter}`);
      }
      for (const [index, word] of swatchWords.entries()) {
        const before = index === 0 ? tab.getByRole('button', { name: facts.captions.newList })
          : tab.getByRole('radio', { name: swatchWords[index - 1], exact: true });
        const { changed, perimeter } = await ringed(tab.getByRole('radio', { name: word, exact: true }), before);
        assert.ok(changed >= perimeter, `the ${word} swatch: ${changed} pixels change, not ${perimeter}`);
      }
      const { changed, perimeter } = await ringed(tab.getByRole('button', { name: facts.captions.quit }),
        tab.getByRole('button', { name: facts.captions.check }));
      assert.ok(changed >= perimeter, `Quitter: ${changed} pixels change, not ${perimeter}`);
    }));
  }
});
