<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>Kiroku</name>
    <message>
        <source>changed on the way</source>
        <translation>途中で&#x3000;かえた</translation>
    </message>
    <message>
        <source>up to 20</source>
        <translation>20まで</translation>
    </message>
    <message>
        <source>up to 100</source>
        <translation>100まで</translation>
    </message>
    <message>
        <source>3 digits</source>
        <translation>3桁</translation>
    </message>
    <message>
        <source>4 digits</source>
        <translation>4桁</translation>
    </message>
    <message>
        <source>a link stands where the history file should be</source>
        <translation>記録ファイルの場所にリンクが置かれています</translation>
    </message>
    <message>
        <source>something other than a file stands where the history file should be</source>
        <translation>記録ファイルの場所にファイル以外のものがあります</translation>
    </message>
    <message>
        <source>this account may not read it</source>
        <translation>このアカウントには読む権限がありません</translation>
    </message>
    <message>
        <source>a link stands where the history file should be (%1). Remove the link: the game then starts a new history file there.</source>
        <translation>記録ファイルの場所にリンクが置かれています（%1）。リンクを削除してください。ゲームがそこに新しい記録ファイルを作ります。</translation>
    </message>
    <message>
        <source>something other than a file stands where the history file should be (%1). Move it away: the game then starts a new history file there.</source>
        <translation>記録ファイルの場所にファイル以外のものがあります（%1）。別の場所へ移してください。ゲームがそこに新しい記録ファイルを作ります。</translation>
    </message>
    <message>
        <source>the disk that holds %1 is full. Free some space on it.</source>
        <translation>%1 のあるディスクがいっぱいです。空き容量を作ってください。</translation>
    </message>
    <message>
        <source>%1 is on a disk that cannot be written (it is mounted read-only).</source>
        <translation>%1 は書き込めないディスク（読み取り専用でマウント）にあります。</translation>
    </message>
    <message>
        <source>the history file %1 may not be written by this account. Let the child&apos;s account write it again (for example: chmod u+w and, where another account owns it, chown).</source>
        <translation>記録ファイル %1 にこのアカウントは書き込めません。お子さんのアカウントが書き込めるように戻してください（例: chmod u+w、別のアカウントの持ち物なら chown）。</translation>
    </message>
    <message>
        <source>the folder %1 may not be written by this account. Let the child&apos;s account write it again (for example: chmod u+w and, where another account owns it, chown).</source>
        <translation>フォルダー %1 にこのアカウントは書き込めません。お子さんのアカウントが書き込めるように戻してください（例: chmod u+w、別のアカウントの持ち物なら chown）。</translation>
    </message>
    <message>
        <source>This account has no home folder (HOME is not set and the user database names none), so the history cannot be found.</source>
        <translation>このアカウントにはホームフォルダーがありません（HOME が未設定で、ユーザー情報にもありません）。そのため記録を探せません。</translation>
    </message>
    <message>
        <source>The folder this program lies in cannot be found (/proc/self/exe cannot be read), so the history beside it cannot be found either.</source>
        <translation>このプログラムのあるフォルダーがわかりません（/proc/self/exe を読めません）。そのため、その横にある記録も探せません。</translation>
    </message>
    <message>
        <source>A folder stands where the older games go (%1), so the history cannot move there at 10 000 games and grows on; every game is still kept. Move that folder away.</source>
        <translation>古い記録の置き場所（%1）にフォルダーがあるため、10000 ゲームになっても記録を移せず、記録ファイルはそのまま大きくなります（ゲームはすべて残ります）。そのフォルダーを別の場所へ移してください。</translation>
    </message>
    <message>
        <source>The folder %1 may not be written by this account, so the history cannot move to %2 at 10 000 games and grows on; every game is still kept. Let the child&apos;s account write the folder again.</source>
        <translation>フォルダー %1 にこのアカウントは書き込めないため、10000 ゲームになっても記録を %2 へ移せず、記録ファイルはそのまま大きくなります（ゲームはすべて残ります）。お子さんのアカウントがフォルダーに書き込めるように戻してください。</translation>
    </message>
    <message>
        <source>The history cannot be found: %1.</source>
        <translation>記録を探せません: %1。</translation>
    </message>
</context>
<context>
    <name>KirokuWindow</name>
    <message>
        <source>Sujikko: for parents</source>
        <translation>すうじっこ&#x3000;おうちの&#x3000;かたへ</translation>
    </message>
    <message>
        <source>Each range</source>
        <translation>範囲ごとの成績</translation>
    </message>
    <message>
        <source>The last twenty games</source>
        <translation>最近の20ゲーム</translation>
    </message>
    <message>
        <source>The history is kept in %1</source>
        <translation>記録の保存場所: %1</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
    <message>
        <source>%1: %2 on %3, %4 on %5 (days with a perfect game: %6)</source>
        <translation>%1: %3 に %2、%5 に %4（満点の日数: %6）</translation>
    </message>
    <message>
        <source>games</source>
        <translation>ゲーム数</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>範囲</translation>
    </message>
    <message>
        <source>Games</source>
        <translation>ゲーム数</translation>
    </message>
    <message>
        <source>Timeouts</source>
        <translation>時間切れ</translation>
    </message>
    <message>
        <source>Ended</source>
        <translation>終了日時</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>点数</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>タイム</translation>
    </message>
    <message>
        <source>Perfect</source>
        <translation>満点</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>no</source>
        <translation>いいえ</translation>
    </message>
    <message>
        <source>No game has been played to its end yet. Every finished game will show here.</source>
        <translation>最後まで遊んだゲームはまだありません。最後まで遊んだゲームはすべてここに表示されます。</translation>
    </message>
    <message>
        <source>Finished games in the history: %1.</source>
        <translation>記録されたゲーム: %1 回。</translation>
    </message>
    <message>
        <source>The history could not be read: %1.</source>
        <translation>記録を読めませんでした: %1。</translation>
    </message>
    <message>
        <source>Lines of the history that could not be read and were passed over: %1.</source>
        <translation>読めずに飛ばした記録の行: %1 行。</translation>
    </message>
    <message>
        <source>Some games could not be kept in the history; the last one was lost on %1.</source>
        <translation>記録できなかったゲームがあります。最後に記録できなかったのは %1 です。</translation>
    </message>
    <message>
        <source>PNG images (*.png)</source>
        <translation>PNG 画像 (*.png)</translation>
    </message>
    <message>
        <source>Average time
of a right answer</source>
        <translation>正解までの
平均時間</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>ddd d MMM yyyy</source>
        <translation>yyyy年M月d日(ddd)</translation>
    </message>
    <message>
        <source>The last 7 days against the 7 days before</source>
        <translation>最近7日間と、その前の7日間</translation>
    </message>
    <message>
        <source>The blue bar counts every game finished that day, the orange one its perfect games.</source>
        <translation>青い棒はその日に最後まで遊んだゲームの数、オレンジの棒はそのうちの満点の数です。</translation>
    </message>
    <message>
        <source>Right answers out of the questions asked in each range that day. A line joins only days next to each other: a gap is a day the range was not played.</source>
        <translation>その日に各範囲で出た問題のうち正解した割合です。線は隣り合う日だけをつなぎます。切れ目はその範囲を遊ばなかった日です。</translation>
    </message>
    <message>
        <source>Lower is faster. A line joins only days next to each other: a gap is a day without a perfect game in that range. Ranges never finished 10 of 10 have no line here; the chart of right answers shows them.</source>
        <translation>低いほど速いことを表します。線は隣り合う日だけをつなぎます。切れ目はその範囲で満点のなかった日です。一度も10問正解していない範囲はここに線がなく、正解率のグラフに表れます。</translation>
    </message>
    <message>
        <source>Tab to a chart, then the arrow keys, or the pointer, read each day.</source>
        <translation>Tab でグラフに移り、矢印キーかマウスで各日の値を読めます。</translation>
    </message>
    <message>
        <source>Each game is counted once: under its range, or in the row &quot;changed on the way&quot; when its range was changed during the game, so the games add up to the total. Right answers and timeouts are shares of the questions asked; the average time is that of the right answers; the best time is that of the fastest perfect game.</source>
        <translation>ゲームは1回ずつ数えます。その範囲の行に、途中で範囲を変えたゲームは「途中で&#x3000;かえた」の行に入るので、ゲーム数の合計は全体と一致します。正解率と時間切れは出た問題に対する割合、平均時間は正解した問題の平均、最速タイムは満点ゲームのうち最も速いものです。</translation>
    </message>
    <message>
        <source>&amp;Reload</source>
        <translation>再読み込み(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Print…</source>
        <translation>印刷(&amp;P)…</translation>
    </message>
    <message>
        <source>&amp;Save as PNG…</source>
        <translation>PNGで保存(&amp;S)…</translation>
    </message>
    <message>
        <source>Read the history again (F5)</source>
        <translation>記録を読み直します (F5)</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 から %2 まで</translation>
    </message>
    <message>
        <source>Games dated after today, left out of the charts (the clock was set wrong when they were played): %1.</source>
        <translation>今日より後の日付のゲーム（遊んだときに時計がずれていたもの）はグラフに入れていません: %1 回。</translation>
    </message>
    <message>
        <source>The charts show %1; games before, in the tables only: %2.</source>
        <translation>グラフは %1 を表示しています。それより前のゲームは表だけに入っています: %2 回。</translation>
    </message>
    <message>
        <source>no game</source>
        <translation>ゲームなし</translation>
    </message>
    <message>
        <source>days played %1, games %2, right answers %3, time on the clock %4 min</source>
        <translation>遊んだ日 %1 日、ゲーム %2 回、正解率 %3、時計の合計 %4 分</translation>
    </message>
    <message>
        <source>The last 7 days: %1.</source>
        <translation>最近7日間: %1。</translation>
    </message>
    <message>
        <source>The 7 days before: %1.</source>
        <translation>その前の7日間: %1。</translation>
    </message>
    <message>
        <source>%1 %2, faster than %3 the week before</source>
        <translation>%1 %2（前の週の %3 より速い）</translation>
    </message>
    <message>
        <source>%1 %2, not faster than %3 the week before</source>
        <translation>%1 %2（前の週の %3 より速くはない）</translation>
    </message>
    <message>
        <source>%1 %2 (no perfect game the week before)</source>
        <translation>%1 %2（前の週は満点なし）</translation>
    </message>
    <message>
        <source>%1 no perfect game this week (%2 the week before)</source>
        <translation>%1 今週は満点なし（前の週は %2）</translation>
    </message>
    <message>
        <source>Best time of a perfect game in the last 7 days: %1.</source>
        <translation>最近7日間の満点ゲームの最速タイム: %1。</translation>
    </message>
    <message>
        <source>; </source>
        <translation>、</translation>
    </message>
    <message>
        <source>Days in a row: none (no game yesterday or today).</source>
        <translation>連続して遊んだ日: なし（昨日も今日もゲームなし）。</translation>
    </message>
    <message>
        <source>Days in a row: %1, today included.</source>
        <translation>連続して遊んだ日: %1 日（今日を含む）。</translation>
    </message>
    <message>
        <source>Days in a row: %1, up to yesterday (no game yet today).</source>
        <translation>連続して遊んだ日: %1 日（昨日まで。今日はまだ）。</translation>
    </message>
    <message>
        <source>Every game of %1 in the last 7 days was perfect (%2 games): %3 may be the next step.</source>
        <translation>最近7日間の %1 はすべて満点でした（%2 回）。次は %3 に進めるかもしれません。</translation>
    </message>
    <message>
        <source>Games each day</source>
        <translation>日ごとのゲーム数</translation>
    </message>
    <message>
        <source>perfect games</source>
        <translation>満点</translation>
    </message>
    <message>
        <source>%1: no game</source>
        <translation>%1: ゲームなし</translation>
    </message>
    <message>
        <source>%1: games %2, perfect %3</source>
        <translation>%1: ゲーム %2 回、満点 %3 回</translation>
    </message>
    <message>
        <source>Games from %1: %2 on %3 days. %4</source>
        <translation>%1 のゲーム: %3 日で %2 回。%4</translation>
    </message>
    <message>
        <source>.</source>
        <translation>。</translation>
    </message>
    <message>
        <source>Right answers each day, by range</source>
        <translation>範囲ごとの日々の正解率</translation>
    </message>
    <message>
        <source>%1 %2 right of %3 questions</source>
        <translation>%1 %3 問中 正解 %2</translation>
    </message>
    <message>
        <source>%1: %2 right of %3 questions on %4 days, %5 on %6, %7 on %8</source>
        <translation>%1: %4 日で %3 問中 正解 %2、%6 は %5、%8 は %7</translation>
    </message>
    <message>
        <source>: </source>
        <translation>: </translation>
    </message>
    <message>
        <source>no game from %1</source>
        <translation>%1 のゲームなし</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1: no perfect game</source>
        <translation>%1: 満点なし</translation>
    </message>
    <message>
        <source>Best time of a perfect game each day: no perfect game yet</source>
        <translation>満点ゲームの日ごとの最速タイム: まだ満点はありません</translation>
    </message>
    <message>
        <source>no perfect game from %1</source>
        <translation>%1 の満点なし</translation>
    </message>
    <message>
        <source>Lower is faster. </source>
        <translation>低いほど速い。</translation>
    </message>
    <message>
        <source>Perfect
games</source>
        <translation>満点の
ゲーム</translation>
    </message>
    <message>
        <source>Right
answers</source>
        <translation>正解率</translation>
    </message>
    <message>
        <source>Best
time</source>
        <translation>最速
タイム</translation>
    </message>
    <message>
        <source>All games</source>
        <translation>すべてのゲーム</translation>
    </message>
    <message>
        <source>Games cannot be kept in the history now: %1 The child is not told; games go on.</source>
        <translation>現在、ゲームを記録できません: %1 お子さんには知らせていません。ゲームは続けられます。</translation>
    </message>
    <message>
        <source>Charts from %1; made on %2.</source>
        <translation>グラフの期間: %1。作成日: %2。</translation>
    </message>
    <message>
        <source>Save as PNG</source>
        <translation>PNGで保存</translation>
    </message>
    <message>
        <source>The picture could not be saved in %1. Choose a folder this account may write, on a disk with room.</source>
        <translation>画像を %1 に保存できませんでした。このアカウントが書き込めて、空きのあるディスクのフォルダーを選んでください。</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>印刷</translation>
    </message>
    <message>
        <source>Best time of a perfect game (lower is faster)</source>
        <translation>満点ゲームの最速タイム（秒、低いほど速い）</translation>
    </message>
    <message>
        <source>%d s</source>
        <translation>%d</translation>
    </message>
</context>
<context>
    <name>ComparisonPanel</name>
    <message>
        <source>too few to say</source>
        <translation>まだ少なすぎます</translation>
    </message>
    <message>
        <source>Which comparisons are hard</source>
        <translation>どの比べ方がむずかしいか</translation>
    </message>
    <message>
        <source>How far apart the two numbers were</source>
        <translation>2つの数の差ごと</translation>
    </message>
    <message>
        <source>Whether the later digits point the same way</source>
        <translation>下の位が同じ向きか</translation>
    </message>
    <message>
        <source>Pairs missed most often</source>
        <translation>よくまちがえた数の組</translation>
    </message>
    <message>
        <source>Games that kept the numbers they asked: %1. Games played before the history kept them are not counted.</source>
        <translation>出した数が記録されたゲーム: %1 回。数が記録されるようになる前のゲームは数えていません。</translation>
    </message>
    <message>
        <source>A share or a time is shown from %1 questions on, and a pair once it has been missed %2 times. A miss is a wrong answer or a timeout; the time is the average of the right answers.</source>
        <translation>正解率と時間は %1 問以上で表示し、数の組は %2 回まちがえてから表示します。まちがいには時間切れも含みます。時間は正解したときの平均です。</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>範囲</translation>
    </message>
    <message>
        <source>The numbers differ by</source>
        <translation>2つの数の差</translation>
    </message>
    <message>
        <source>Questions</source>
        <translation>問題数</translation>
    </message>
    <message>
        <source>Right answers</source>
        <translation>正解率</translation>
    </message>
    <message>
        <source>Average time
of a right answer</source>
        <translation>正解までの
平均時間</translation>
    </message>
    <message>
        <source>The later digits</source>
        <translation>下の位</translation>
    </message>
    <message>
        <source>For example</source>
        <translation>例</translation>
    </message>
    <message>
        <source>point the same way</source>
        <translation>上の位と同じ向き</translation>
    </message>
    <message>
        <source>point the other way</source>
        <translation>上の位と逆向き</translation>
    </message>
    <message>
        <source>The two numbers</source>
        <translation>2つの数</translation>
    </message>
    <message>
        <source>Times asked</source>
        <translation>出た回数</translation>
    </message>
    <message>
        <source>Times missed</source>
        <translation>まちがえた回数</translation>
    </message>
    <message>
        <source>No game in the history has kept the numbers it asked yet. Games played from now on will show here which comparisons went well.</source>
        <translation>出した数を記録したゲームはまだありません。これから遊ぶゲームで、どの比べ方がうまくいったかがここに表示されます。</translation>
    </message>
    <message>
        <source>%1: %2 right when the numbers differed by %3 (%4 on average), %5 when they differed by %6 (%7).</source>
        <translation>%1: 2つの数の差が %3 のとき正解率 %2（平均 %4）、差が %6 のとき %5（平均 %7）。</translation>
    </message>
    <message>
        <source>%1: %2 right when the later digits pointed the other way (like %3, %4 on average), %5 when they pointed the same way (like %6, %7).</source>
        <translation>%1: 下の位が上の位と逆向きのとき（%3 など）正解率 %2（平均 %4）、同じ向きのとき（%6 など）%5（平均 %7）。</translation>
    </message>
    <message>
        <source>Too few questions have kept their numbers yet to compare close numbers with numbers far apart.</source>
        <translation>近い数と離れた数を比べるには、数が記録された問題がまだ少なすぎます。</translation>
    </message>
    <message>
        <source>No pair of numbers has been missed twice.</source>
        <translation>2回まちがえた数の組はまだありません。</translation>
    </message>
    <message>
        <source>Missed most often: %1, %2 times out of %3.</source>
        <translation>いちばん多くまちがえた組: %1（%3 回中 %2 回）。</translation>
    </message>
    <message>
        <source>%1 or more</source>
        <translation>%1 以上</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1〜%2</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 と %2</translation>
    </message>
</context>
</TS>
