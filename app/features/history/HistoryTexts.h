/*
 * Holds fixed Indonesian texts for the history list, the sale detail and the receipt view as small
 * inline functions. Each takes a string table only for the shape of the call and never reads it,
 * so the result is the same for every table. There is no state and no order of calls.
 */
#pragma once

#include <QString>

namespace varnoq {

// A forward declaration is enough, since the table is only passed by reference and never used;
// including this header does not pull in the table's own.
class AppLocalizations;

// The history screens' texts (Indonesian). Each takes the string table it
// belongs beside, so that callers read like the table's own texts.
namespace htext {

// These functions are inline because the header may be included by several source files, which
// would otherwise each define them and clash when linked.
inline QString historyPickSaleTitle(const AppLocalizations&) { return QStringLiteral("Pilih transaksi"); }
inline QString historyPickSaleBody(const AppLocalizations&) { return QStringLiteral("Rincian, struk, dan pembatalan muncul di sini."); }
inline QString historyRetry(const AppLocalizations&) { return QStringLiteral("Coba lagi"); }
// For a list emptied by the search or the filters, so the advice is to change those. The
// historyEmpty texts below say instead that there are no sales yet.
inline QString historyNoMatchTitle(const AppLocalizations&) { return QStringLiteral("Tidak ada transaksi yang cocok"); }
inline QString historyNoMatchBody(const AppLocalizations&) { return QStringLiteral("Ubah kata kunci atau filter."); }
inline QString historyClearFilters(const AppLocalizations&) { return QStringLiteral("Hapus filter"); }
inline QString historyEmptyTitle(const AppLocalizations&) { return QStringLiteral("Belum ada transaksi"); }
inline QString historyEmptyBody(const AppLocalizations&) { return QStringLiteral("Transaksi yang selesai akan muncul di sini."); }
inline QString historyStartSale(const AppLocalizations&) { return QStringLiteral("Mulai transaksi"); }
inline QString historyLoadMore(const AppLocalizations&) { return QStringLiteral("Muat transaksi lebih lama"); }
inline QString historyVoided(const AppLocalizations&) { return QStringLiteral("Dibatalkan"); }
// Names what can be searched: id, staff, total or a time. The example keeps its colon because
// historyImpliedDay limits a time search to today only when one is typed.
inline QString historySearchHint(const AppLocalizations&) { return QStringLiteral("Cari id, petugas, total, atau 14:30"); }
inline QString historyClearSearch(const AppLocalizations&) { return QStringLiteral("Kosongkan"); }
// This label and the next name opposite actions on voided sales, so their wording should change
// together.
inline QString historyShowVoided(const AppLocalizations&) { return QStringLiteral("Tampilkan dibatalkan"); }
inline QString historyHideVoided(const AppLocalizations&) { return QStringLiteral("Sembunyikan dibatalkan"); }
inline QString historyAllDays(const AppLocalizations&) { return QStringLiteral("Semua hari"); }
inline QString historyVoidedHidden(const AppLocalizations&) { return QStringLiteral("Transaksi dibatalkan disembunyikan"); }
// "Pilih hari" asks for a day, while "Pilih tanggal" below asks for a calendar date; the two are
// easily mixed up.
inline QString historyPickDay(const AppLocalizations&) { return QStringLiteral("Pilih hari"); }
inline QString historyPickDate(const AppLocalizations&) { return QStringLiteral("Pilih tanggal"); }
inline QString historyDetailTitle(const AppLocalizations&) { return QStringLiteral("Detail transaksi"); }
inline QString historyQueueNumber(const AppLocalizations&) { return QStringLiteral("Nomor antrian"); }
inline QString historyItems(const AppLocalizations&) { return QStringLiteral("Item"); }
inline QString historyPaid(const AppLocalizations&) { return QStringLiteral("Dibayar"); }
inline QString historyReceipt(const AppLocalizations&) { return QStringLiteral("Struk"); }
inline QString historyVoidSale(const AppLocalizations&) { return QStringLiteral("Batalkan transaksi"); }
// Tells the user that the stock will be returned, so this text has to change if voiding ever stops
// doing that.
inline QString historyVoidQuestion(const AppLocalizations&) { return QStringLiteral("Batalkan transaksi ini? Stok akan dikembalikan."); }
inline QString historyVoidReason(const AppLocalizations&) { return QStringLiteral("Alasan pembatalan"); }
// States that the sale was voided before, which is a notice and not a failure.
inline QString historyAlreadyVoided(const AppLocalizations&) { return QStringLiteral("Transaksi ini sudah dibatalkan."); }
inline QString receiptBack(const AppLocalizations&) { return QStringLiteral("Kembali"); }
inline QString receiptPrint(const AppLocalizations&) { return QStringLiteral("Cetak struk"); }
// The ellipsis is one non-ASCII character, so this file has to be saved and compiled as UTF-8.
inline QString receiptPrinting(const AppLocalizations&) { return QStringLiteral("Mencetak…"); }
inline QString receiptSetupPrinter(const AppLocalizations&) { return QStringLiteral("Atur printer"); }
inline QString receiptNoPrinter(const AppLocalizations&) { return QStringLiteral("Belum ada printer. Atur printer dulu."); }

} // namespace htext

} // namespace varnoq
