<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>Kiroku</name>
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
        <source>the disk is full</source>
        <translation>ディスクがいっぱいです</translation>
    </message>
    <message>
        <source>the folder cannot be written</source>
        <translation>フォルダーに書き込めません</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 秒</translation>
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
        <source>&amp;Save the charts as PNG…</source>
        <translation>グラフをPNGで保存(&amp;S)…</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
    <message>
        <source>Best time of a perfect game, each day</source>
        <translation>満点ゲームの日ごとの最速タイム</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>%1: %2 on %3, %4 on %5 (days with a perfect game: %6)</source>
        <translation>%1: %3 に %2、%5 に %4（満点の日数: %6）</translation>
    </message>
    <message>
        <source>Best time of a perfect game, each day: no perfect game yet</source>
        <translation>満点ゲームの日ごとの最速タイム: まだ満点はありません</translation>
    </message>
    <message>
        <source>Games and right answers, the last four weeks</source>
        <translation>最近4週間のゲーム数と正解数</translation>
    </message>
    <message>
        <source>games</source>
        <translation>ゲーム数</translation>
    </message>
    <message>
        <source>right answers</source>
        <translation>正解数</translation>
    </message>
    <message>
        <source>Games in the last %1 days: %2; days played: %3</source>
        <translation>最近%1日間のゲーム数: %2、遊んだ日数: %3</translation>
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
        <source>Right answers</source>
        <translation>正解率</translation>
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
        <source>changed on the way</source>
        <translation>途中で変更</translation>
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
        <source>Games cannot be kept in the history now: %1.</source>
        <translation>現在、ゲームを記録できません: %1。</translation>
    </message>
    <message>
        <source>Save the charts</source>
        <translation>グラフの保存</translation>
    </message>
    <message>
        <source>PNG images (*.png)</source>
        <translation>PNG 画像 (*.png)</translation>
    </message>
    <message>
        <source>The charts could not be saved in %1.</source>
        <translation>グラフを %1 に保存できませんでした。</translation>
    </message>
    <message>
        <source>There is no home folder to find the history in.</source>
        <translation>記録を探すホームフォルダーがありません。</translation>
    </message>
    <message>
        <source>Average time
of a right answer</source>
        <translation>正解までの
平均時間</translation>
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
