/*
 * Keeps the wording of the settings screens in a single macro table that is expanded twice. The
 * class below turns each entry into a static method, and SettingsTexts.cpp turns each entry into a
 * map insertion under the same name. An entry added to or removed from the table therefore changes
 * both, with no second list to maintain. A key must be a valid and unique C++ identifier, because
 * it becomes a method name. The text must be a string literal, because QStringLiteral builds it at
 * compile time; commas inside the quotes do not split the macro's arguments.
 */
#pragma once

#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <memory>

// The Indonesian texts of the settings screens, one line per text, in the
// same form as the application's string table.
#define VARNOQ_SETTINGS_TEXTS(X) \
    X(setTitle, "Pengaturan") \
    X(setAppearance, "Tampilan") \
    X(setBrandColor, "Warna merek") \
    X(setAccessCard, "Akses & kasir") \
    X(setStaff, "Karyawan") \
    X(setTills, "Kasir toko") \
    X(setOwnerPinSet, "Atur PIN pemilik") \
    X(setOwnerPinSetBody, "Buat PIN pemilik agar aksi sensitif tetap terkunci.") \
    X(setOwnerPinChange, "Ganti PIN pemilik") \
    X(setOwnerPinChangeBody, "Masukkan PIN lama, lalu PIN baru dua kali. PIN lama langsung tidak berlaku.") \
    X(setCashierAccess, "Izin kasir") \
    X(setTax, "Pajak") \
    X(setTaxOff, "Nonaktif") \
    X(setTaxIncluded, "Termasuk harga") \
    X(setTaxAdded, "Ditambahkan saat bayar") \
    X(setProductsCard, "Produk & stok") \
    X(setLowStock, "Ambang stok menipis") \
    X(setImport, "Impor produk") \
    X(setImportBody, "Dari POS lain lewat file CSV") \
    X(setPrinterCard, "Printer & struk") \
    X(setNoPrinter, "Belum memilih printer") \
    X(setPrinterHint, "Pilih printer yang terpasang di perangkat.") \
    X(setReceipt, "Struk") \
    X(setPaper80, "80 mm untuk printer kasir.") \
    X(setPaper58, "58 mm untuk printer kecil.") \
    X(setDangerCard, "Zona berbahaya") \
    X(setReset, "Hapus semua data") \
    X(setResetBody, "Keluar dari akun dan hapus semua data di perangkat ini: toko, produk, stok, transaksi, petugas, pengaturan, dan foto. Tidak bisa dipulihkan.") \
    X(setResetField, "Ketik HAPUS untuk melanjutkan") \
    X(setResetConfirm, "Hapus") \
    X(setResetDone, "Data di perangkat sudah dihapus.") \
    X(setResetNotOwner, "Masuk dengan akun pemilik toko ini.") \
    X(setAccount, "Akun") \
    X(setEmail, "Email") \
    X(setPhone, "Nomor WhatsApp") \
    X(setPhoneVerified, "Terverifikasi") \
    X(setPhoneUnverified, "Belum diverifikasi") \
    X(setPhoneDone, "Nomor WhatsApp sudah terverifikasi.") \
    X(setShopHeading, "Toko Anda") \
    X(setShopIncomplete, "Lengkapi alamat dan telepon toko.") \
    X(setCurrency, "Mata uang") \
    X(setShopEdit, "Ubah info toko") \
    X(setShopPane, "Toko") \
    X(setShopIntro, "Atur logo, nama, alamat, dan telepon toko yang tampil di kasir dan struk.") \
    X(setShopName, "Toko") \
    X(setShopAddress, "Alamat") \
    X(setShopPhone, "Telepon") \
    X(setShopLogo, "Logo toko") \
    X(setShopLogoHint, "Tampil sebagai avatar toko dan dipakai di struk, kecuali logo struk diatur sendiri.") \
    X(setLogoChange, "Ganti logo") \
    X(setLogoAdd, "Tambah logo") \
    X(setLogoRemove, "Hapus logo") \
    X(setQris, "QRIS toko") \
    X(setQrisHint, "Scan QRIS statis dari bank, atau tempel teksnya.") \
    X(setQrisScan, "Scan QRIS") \
    X(setQrisClear, "Hapus QRIS") \
    X(setSave, "Simpan") \
    X(setShopNameRequired, "Nama toko wajib diisi.") \
    X(setQrisInvalid, "Kode QRIS tidak valid.") \
    X(setPhotoFailed, "Foto tidak bisa dibuka. Coba lagi.") \
    X(setPickImage, "Pilih gambar") \
    X(setImageFiles, "Gambar") \
    X(setPick, "Pilih") \
    X(setColorPresets, "Warna merek") \
    X(setColorCustom, "Warna khusus") \
    X(setColorCode, "Kode warna") \
    X(setColorInvalid, "Pakai kode warna #RRGGBB.") \
    X(setColorGreen, "Hijau Varnoq") \
    X(setColorBlue, "Biru") \
    X(setColorIndigo, "Indigo") \
    X(setColorPurple, "Ungu") \
    X(setColorPink, "Merah muda") \
    X(setColorRed, "Merah") \
    X(setColorOrange, "Jingga") \
    X(setColorAmber, "Amber") \
    X(setColorTeal, "Teal") \
    X(setColorBlack, "Hitam") \
    X(setTaxIntro, "Pajak yang ditagih di setiap transaksi.") \
    X(setTaxOn, "Pajak aktif") \
    X(setTaxOffBody, "Pelanggan membayar harga label tanpa pajak.") \
    X(setTaxRate, "Tarif pajak") \
    X(setTaxRateEmpty, "Isi tarif untuk mengaktifkan pajak.") \
    X(setTaxRateInvalid, "Tarif harus antara 0 dan 100.") \
    X(setTaxInclusiveTitle, "Sudah termasuk harga") \
    X(setTaxInclusiveBody, "Harga label sudah berisi pajak.") \
    X(setTaxAddedTitle, "Ditambahkan saat bayar") \
    X(setTaxAddedBody, "Pajak dihitung di atas harga label.") \
    X(setReceiptLogo, "Logo struk") \
    X(setLogoTips, "Tips logo") \
    X(setReceiptOwnLogo, "Struk memakai logo khusus. Logo toko tetap dipakai sebagai avatar.") \
    X(setReceiptShopLogo, "Struk memakai logo toko. Unggah logo khusus bila logo toko kurang jelas saat dicetak.") \
    X(setReceiptNoLogo, "Tercetak abu-abu di atas nama toko. Tanpa logo, struk mulai dari nama.") \
    X(setReceiptLogoChange, "Ganti logo struk") \
    X(setReceiptUseShopLogo, "Pakai logo toko") \
    X(setReceiptUseOwnLogo, "Pakai logo khusus") \
    X(setFooter, "Catatan struk") \
    X(setFooterHint, "Baris tambahan di bawah struk, mis. ucapan terima kasih.") \
    X(setPaperWidth, "Lebar kertas") \
    X(setPrinter, "Printer") \
    X(setPrinterReady, "Printer siap menerima struk.") \
    X(setAutoPrint, "Cetak otomatis") \
    X(setAutoPrintBody, "Struk tercetak sendiri begitu transaksi selesai.") \
    X(setTestPrint, "Coba cetak") \
    X(setSampleEmptyTitle, "Belum ada transaksi") \
    X(setSampleEmptyBody, "Transaksi yang selesai akan muncul di sini.") \
    X(setSampleItem1, "Kopi Sachet") \
    X(setSampleItem2, "Air Mineral") \
    X(setSampleItem3, "Biskuit Cokelat") \
    X(setSampleStaff, "Andi") \
    X(tipsTitle, "Logo yang tajam di struk") \
    X(tipsIntro, "Printer thermal hanya mencetak hitam atau kosong. Logo berwarna penuh atau detail halus bisa berubah jadi blok gelap.") \
    X(tips1Title, "Latar putih atau transparan") \
    X(tips1Body, "Latar penuh akan tercetak sebagai blok hitam. Area transparan otomatis menjadi warna kertas.") \
    X(tips2Title, "Bentuk tebal, tanpa detail kecil") \
    X(tips2Body, "Garis tipis, gradasi, bayangan, dan teks kecil akan hilang. Pakai bentuk solid dan kontras tinggi.") \
    X(tips3Title, "Jangan andalkan warna") \
    X(tips3Body, "Semua warna jadi hitam. Pastikan bentuknya tetap terbaca dalam hitam-putih.") \
    X(tips4Title, "Sisakan ruang di dalam gambar") \
    X(tips4Body, "Logo memenuhi lebar kertas. Beri margin di dalam gambar supaya tidak terasa sesak.") \
    X(tips5Title, "Bentuk melebar lebih pas") \
    X(tips5Body, "Kertas struk sempit. Logo horizontal lebih mudah dibaca daripada logo vertikal.") \
    X(tipsGood, "Cocok") \
    X(tipsGoodCaption, "Bentuk solid di atas putih") \
    X(tipsBad, "Hindari") \
    X(tipsBadCaption, "Latar penuh jadi blok hitam") \
    X(tipsPromptTitle, "Buat versi struk dengan AI") \
    X(tipsPromptIntro, "Tempel prompt ini ke editor gambar AI, lampirkan logo asli, lalu unggah hasilnya.") \
    X(tipsPrompt, "Edit the attached logo into a one-color mark for a narrow thermal receipt printer.\nKeep the same core shape and make it recognizable, but remove the background, gradients, shadows, photos, and tiny details.\nUse solid black ink on a pure white or transparent background.\nDo not add a frame, background box, or new text.\nCenter the mark, keep generous empty margins, and favor a wide horizontal silhouette with bold, high-contrast shapes.\nReturn a high-resolution PNG.") \
    X(tipsCopy, "Salin prompt") \
    X(tipsCopied, "Prompt tersalin") \
    X(tipsClosing, "Setelah mengunggah, coba cetak untuk memastikan hasilnya.") \
    X(tipsDone, "Mengerti") \
    X(lowStockBody, "Produk ditandai menipis saat stoknya mencapai angka ini atau kurang. Isi 0 untuk mematikan penanda.") \
    X(lowStockInvalid, "Isi angka 0 sampai 999.") \
    X(staffAdd, "Tambah karyawan") \
    X(staffEdit, "Ubah karyawan") \
    X(staffActive, "Aktif") \
    X(staffInactive, "Nonaktif") \
    X(staffEmpty, "Belum ada karyawan") \
    X(staffName, "Nama karyawan") \
    X(staffPin, "PIN kasir") \
    X(staffPinNew, "4 angka, dipakai saat berganti kasir.") \
    X(staffPinKeep, "Biarkan kosong untuk memakai PIN lama.") \
    X(staffBack, "Kembali") \
    X(accessNote, "Pemilik selalu bisa semua. Kasir hanya mendapat izin yang dinyalakan di sini, di perangkat ini.") \
    X(accessDiscount, "Diskon saat checkout") \
    X(accessDiscountBody, "Kasir bisa memberi diskon pada transaksi.") \
    X(accessVoid, "Batalkan transaksi") \
    X(accessVoidBody, "Kasir bisa membatalkan transaksi yang sudah tersimpan.") \
    X(accessStock, "Sesuaikan stok") \
    X(accessStockBody, "Ubah stok, terima barang, dan hitung opname.") \
    X(accessCatalog, "Ubah katalog & harga") \
    X(accessCatalogBody, "Tambah, ubah, atau nonaktifkan produk dan kategori.") \
    X(accessProfit, "Lihat modal & laba") \
    X(accessProfitBody, "Tampilkan modal dan laba di produk serta ringkasan.") \
    X(accessSummary, "Akses Ringkasan") \
    X(accessSummaryBody, "Kasir boleh membuka Ringkasan tanpa PIN pemilik.") \
    X(accessSettings, "Akses Pengaturan") \
    X(accessSettingsBody, "Kasir boleh membuka Pengaturan tanpa PIN pemilik.") \

namespace varnoq {

// The table above ends at its blank line. Its last entry also carries a trailing backslash, so
// without that blank line the opening of the namespace would be drawn into the macro. A backslash
// missing in the middle ends the table early and leaves the next entry as stray code. A note
// between entries has to use the block comment form: lines are joined before comments are removed,
// so a double slash would swallow every entry after it. Only the name of AppLocalizations is
// needed here, since all() takes it by reference; SettingsTexts.cpp includes the full type.
class AppLocalizations;

// Has no state and needs no instance. Several texts quote a rule: setTaxRateInvalid says 0 to 100,
// lowStockInvalid 0 to 999, staffPinNew four digits, setColorInvalid #RRGGBB, and setResetField
// names the word to type. Nothing in the table enforces these, so whoever changes such a rule in
// the code that checks it must change the text too. The pane and service code calls methods with
// the same names, such as setPhotoFailed, on AppLocalizations and not on this class.
class SettingsTexts {
public:
// Turns one entry into one method: X(setSave, "Simpan") becomes a static setSave() that returns
// "Simpan". The helper is undefined right after use so that it does not leak into the files that
// include this header, while the table itself stays defined because SettingsTexts.cpp expands it
// again. Escapes in a text work as in ordinary C++, so tipsPrompt comes out as six lines. That
// text is English among Indonesian ones and is meant to be pasted into an image editor, as
// tipsPromptIntro tells the reader.
#define VARNOQ_SETTINGS_TEXT(key, text) static QString key() { return QStringLiteral(text); }
    // A repeated key stops the build here, as two methods would have the same signature. Repeated
    // wording is fine: setTaxAdded and setTaxAddedTitle read the same today but can be changed
    // apart. Renaming a key also renames its entry in the map; the compiler finds the C++ callers
    // of the old method, but not code that looks the text up by string. A text with a value in it
    // does not fit this form, which is why settingsStaffCount stands outside the table and is
    // absent from the map: 3 gives "3 karyawan".
    VARNOQ_SETTINGS_TEXTS(VARNOQ_SETTINGS_TEXT)
#undef VARNOQ_SETTINGS_TEXT

    // "{count} karyawan".
    static QString settingsStaffCount(qint64 count);
    // Every fixed text of the application and of the settings, by key.
    static QVariantMap all(const AppLocalizations& strings);
};

} // namespace varnoq
